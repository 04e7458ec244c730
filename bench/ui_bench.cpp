// The UI's per-frame cost on a HUD-sized tree, and animators on a herd of animals.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace {

using namespace engine;

// Makes a game object of its own for each element, as a child of the given parent. The returned
// component belongs to that object, and callers reach the object through it to add what is drawn.
RectTransform* AddRect(World& world, GameObject* parent, glm::vec2 position, glm::vec2 size) {
    auto* rect = world.CreateObject("Element", parent)->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// A canvas scaled from 1080 × 1920 with a joystick, 60 images, 10 buttons and 20 labels whose
// text changes every frame (counters), as a busy HUD, over a map of `range(0)` other objects;
// one frame of input routing and drawing.
void BM_UiFrame(benchmark::State& state) {
    // The benchmark library may call this function several times, for each argument and while it
    // settles the iteration count, so registering the same types again has to be harmless.
    RegisterUiTypes(TypeRegistry::Global());
    World world(WorldOptions{HUNTFIELD_SOURCE_DIR "/assets"});
    // Each pass makes four objects, a tree and its three parts, hence the step of 4: an argument
    // of 4000 gives 1000 trees, and 0 gives none.
    for (int64_t i = 0; i < state.range(0); i += 4) {
        GameObject* tree = world.CreateObject("Tree");
        for (int part = 0; part < 3; ++part)
            world.CreateObject("Part", tree);
    }
    world.GetScreen().Resize(1080, 1920);
    auto& ui = world.AddSystem<UiSystem>(world);
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaleMode::DensityIndependent);
    scaler->SetUnitsPerDp(3.f);
    RectTransform* area = AddRect(world, canvas, {0.f, -480.f}, {1080.f, 960.f});
    auto* joystick = area->GetGameObject().AddComponent<FloatingJoystick>();
    joystick->SetBackground(AddRect(world, &area->GetGameObject(), {0.f, 0.f}, {200.f, 200.f}));
    // Ten columns by six rows, 90 apart, with a gap of 10 between images. Image 37 is in column 7
    // and row 3, at x = 7 * 90 - 400 = 230 and y = 270.
    for (int i = 0; i < 60; ++i)
        AddRect(world, canvas, {static_cast<float>(i % 10) * 90.f - 400.f, static_cast<float>(i / 10) * 90.f},
                {80.f, 80.f})
            ->GetGameObject()
            .AddComponent<Image>();
    for (int i = 0; i < 10; ++i) {
        RectTransform* rect =
            AddRect(world, canvas, {static_cast<float>(i) * 100.f - 450.f, 700.f}, {90.f, 60.f});
        rect->GetGameObject().AddComponent<Image>();
        rect->GetGameObject().AddComponent<Button>();
    }
    std::vector<Text*> labels;
    // The rows step down by their own height of 40, from y = 800 to 800 - 19 * 40 = 40, so the
    // labels do not overlap one another.
    for (int i = 0; i < 20; ++i) {
        auto* label = AddRect(world, canvas, {0.f, 800.f - static_cast<float>(i) * 40.f}, {400.f, 40.f})
                          ->GetGameObject()
                          .AddComponent<Text>();
        label->SetFontSize(28);
        labels.push_back(label);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every label gets a different string from the one it had a frame earlier, so no text can
        // be reused from that frame: label 3 shows 3037 in frame 1 and 3074 in frame 2. Formatting
        // the numbers is part of the measured time.
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->SetText(std::to_string(frame * 37 + static_cast<int>(i) * 1000));
        ++frame;
        // The two UI steps are called directly and not through RunFrame(), so the work of other
        // systems stays out of the time. The map's objects count only as far as these calls have
        // to look past them.
        ui.OnInput(world);
        benchmark::DoNotOptimize(ui.BuildDrawList().vertices.data());
    }
}
// The same HUD with and without a map: the difference between the two results is what unrelated
// objects add to a UI frame.
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);

// `range(0)` animals, each with four legs and a body animated by a walk cycle.
void BM_AnimatorAdvance(benchmark::State& state) {
    // Parsed once, outside the timed loop, and handed to every animator. In the walk, diagonal
    // legs swing together: FL and BR start at -20 while FR and BL start at 20. Each track's last
    // key equals its first, so the cycle repeats without a jump.
    auto controller = AnimatorController::Parse(R"({
      "parameters": [{"name": "Idle", "type": "Bool"}],
      "clips": [{"name": "Walk", "tracks": [
        {"path": "Body", "property": "Position", "interpolation": "Smooth",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.1, 0]}, {"time": 1, "value": [0, 0, 0]}]},
        {"path": "Body/LegFL", "property": "Rotation", "keys": [{"time": 0, "value": [-20, 0, 0]}, {"time": 0.5, "value": [20, 0, 0]}, {"time": 1, "value": [-20, 0, 0]}]},
        {"path": "Body/LegFR", "property": "Rotation", "keys": [{"time": 0, "value": [20, 0, 0]}, {"time": 0.5, "value": [-20, 0, 0]}, {"time": 1, "value": [20, 0, 0]}]},
        {"path": "Body/LegBL", "property": "Rotation", "keys": [{"time": 0, "value": [20, 0, 0]}, {"time": 0.5, "value": [-20, 0, 0]}, {"time": 1, "value": [20, 0, 0]}]},
        {"path": "Body/LegBR", "property": "Rotation", "keys": [{"time": 0, "value": [-20, 0, 0]}, {"time": 0.5, "value": [20, 0, 0]}, {"time": 1, "value": [-20, 0, 0]}]}]},
        {"name": "Idle", "tracks": []}],
      "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Idle", "clip": "Idle"}],
      "transitions": [{"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Idle"}], "duration": 0.25},
                      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Idle", "mode": "IfNot"}], "duration": 0.25}]
    })",
                                                "Bench.json");
    World world;
    std::vector<Animator*> animators;
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* animal = world.CreateObject("Animal");
        // The tracks find their targets by path below the animator's object, so the names Body and
        // LegFL to LegBR must match those in the clip.
        GameObject* body = world.CreateObject("Body", animal);
        for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
            world.CreateObject(leg, body);
        auto* animator = animal->AddComponent<Animator>();
        animator->SetController(controller);
        animators.push_back(animator);
    }
    int frame = 0;
    for (auto _ : state) {
        // Now and then one animal pauses or moves on, so transitions blend too.
        animators[static_cast<size_t>(frame) % animators.size()]->SetBool("Idle", frame % 2 == 0);
        ++frame;
        // Advances each animator by a fixed 1/60 s without running the world's frame, so only
        // animation work is timed.
        for (Animator* animator : animators)
            animator->Advance(1.f / 60.f);
    }
    // An item is one animator advanced by one frame: 50 animals over 1000 iterations are 50000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The argument must be at least 1, because the loop takes the frame number modulo the number of
// animators.
BENCHMARK(BM_AnimatorAdvance)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
