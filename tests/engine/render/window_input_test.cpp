// The window's input reaches the world's input phase before the systems that read it (the UI),
// whichever was added first.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/Window.h"

namespace engine::test {
namespace {

/// What the pointer looked like when this system's input phase ran, frame by frame.
struct PointerProbe : WorldSystem {
    static constexpr SystemSlot kSlot = SystemSlot::UiRouting;
    struct Seen {
        bool down, up, held;
    };
    void OnInput(World& world) override {
        const Input& input = world.GetInput();
        seen.push_back({input.PointerDown(), input.PointerUp(), input.PointerHeld()});
    }
    std::vector<Seen> seen;
};

void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowInput, ATapWithinOneFrameReachesTheReadersOfInputInThatFrame) {
    Window window;
    if (!window.Open({.title = "input test", .width = 200, .height = 150, .offscreen = true}))
        GTEST_SKIP() << "no window can be opened here: " << window.Error();
    World world;
    auto& probe = world.AddSystem<PointerProbe>();
    window.InstallInput(world);
    ASSERT_TRUE(window.PumpEvents(world));
    world.RunFrame(1.0 / 60);

    // Press and release arrive between the same two frames.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 60);
    PushMouseButton(SDL_MOUSEBUTTONUP, 50, 60);
    ASSERT_TRUE(window.PumpEvents(world));
    world.RunFrame(1.0 / 60);
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_TRUE(probe.seen[1].down) << "the press is seen in the frame it arrived for";
    EXPECT_TRUE(probe.seen[1].up) << "and so is the release";
    EXPECT_FALSE(probe.seen[1].held);

    ASSERT_TRUE(window.PumpEvents(world));
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(probe.seen[2].down || probe.seen[2].up) << "nothing a frame late";
}

}  // namespace
}  // namespace engine::test
