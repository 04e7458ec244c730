// Full screen on an X server with no window manager (run under `xvfb-run`; tests/e2e's
// test_program runs it so): the window itself takes the screen's bounds and gives them back, and
// what is drawn matches the window all the way.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "engine/render/Window.h"

namespace engine::test {
namespace {

TEST(WindowFullscreen, WithoutAWindowManagerTheWindowFillsTheScreenAndComesBack) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    Window window;
    if (!window.Open({.title = "full screen test", .width = 640, .height = 360, .vsync = false}))
        GTEST_SKIP() << "no window can be opened here: " << window.Error();
    auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(5);
        }
    };
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    settle();
    const glm::ivec2 windowed = window.DrawableSize();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window.ToggleFullscreen();
        settle();
        EXPECT_TRUE(window.IsFullscreen());
        EXPECT_EQ(window.DrawableSize(), glm::ivec2(screen.w, screen.h));
        window.ToggleFullscreen();
        settle();
        EXPECT_FALSE(window.IsFullscreen());
        EXPECT_EQ(window.DrawableSize(), windowed) << "back to the window it was";
    }
}

}  // namespace
}  // namespace engine::test
