/*
 * Equips a world with its systems in one pass, the options choosing the optional ones. A window
 * decides between a rendered and a headless run: without one, no renderer is added. The renderer
 * does not hold the UI or the debug shapes but pulls them through callbacks, which refer to the UI
 * system and the world and so need both alive whenever they are called.
 */
#include "app/StandardSystems.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HapticsBackend.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "framework/extensions/DebugDraw.h"
#include "framework/haptics/HapticsLibrary.h"
#include "game/autoplay/AutoplayBot.h"

namespace app {

void InstallStandardSystems(engine::World& world, StandardSystemOptions options) {
    if (options.window) options.window->InstallInput(world);
    // `options` is taken by value, so the script is moved out of this function's own copy.
    if (options.script) world.AddSystem<engine::ScriptedInput>(std::move(*options.script));
    if (options.autoplay) world.AddSystem<game::AutoplayBot>(world);
    auto& ui = world.AddSystem<engine::UiSystem>(world);
    world.AddSystem<engine::PhysicsWorld>();
    engine::Tweens(world);
    engine::AudioDevice::Install(world, {.silent = options.silent});
    // A player's device pulses where the platform has one (an SDL rumble device on the desktop,
    // the browser's vibration in a page); a headless run has none and only records the requests.
    world.AddSystem<framework::HapticsLibrary>(options.deviceHaptics
                                                   ? engine::CreateHapticsBackend()
                                                   : std::make_unique<engine::RecordingHaptics>());
    // This is done without a window too, so the shapes can be enabled in a headless run that never
    // draws them.
    if (options.debugDraw) framework::DebugDraw::Of(world).SetEnabled(true);
    if (options.window) {
        auto& renderer = world.AddSystem<engine::Renderer>();
        renderer.SetProgramCache(options.programCache);
        // A held density wins over adaptive scaling when both are given; with neither, the
        // renderer's scale is left as it is.
        if (options.renderDensity)
            renderer.Scale().Pin(*options.renderDensity);
        else if (options.adaptiveRenderScale)
            renderer.Scale().Adapt();
        // The cache and scale are set before this call. A throw here leaves the world with the
        // systems added so far and without the preference store.
        if (!renderer.Initialize()) throw std::runtime_error("renderer: " + renderer.Error());
        renderer.SetUiSource([&ui]() -> const engine::UiDrawList& { return ui.BuildDrawList(); });
        if (options.debugDraw) {
            // Each call builds a fresh list, turning the framework's shapes into the engine's own
            // type: a flag for sphere or not, the model and the color.
            renderer.SetOverlaySource([&world] {
                std::vector<engine::OverlayShape> shapes;
                for (const framework::DebugShape& shape : framework::DebugDraw::Of(world).Shapes())
                    shapes.push_back(
                        {shape.kind == framework::DebugShapeKind::Sphere, shape.Model(), shape.color});
                return shapes;
            });
        }
    }
    world.AddSystem<engine::Preferences>();
}

}  // namespace app
