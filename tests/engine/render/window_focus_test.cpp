// The window reports the player going away (focus lost, the window or the browser tab hidden)
// and coming back through its focus handler, which pauses the game.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Window.h"

namespace engine::test {
namespace {

class WindowFocus : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<Window>();
        if (!_window->Open({.title = "focus test", .width = 64, .height = 64, .offscreen = true}))
            GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << _window->Error();
        _window->SetFocusHandler([this](bool focused) { _reported.push_back(focused); });
    }

    void Send(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        e.window.windowID = 1;
        SDL_PushEvent(&e);
        ASSERT_TRUE(_window->PumpEvents(_world));
    }

    World _world;
    std::unique_ptr<Window> _window;
    std::vector<bool> _reported;
};

TEST_F(WindowFocus, HidingCountsAsLosingTheFocusOnce) {
    Send(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_FALSE(_window->HasFocus());
    Send(SDL_WINDOWEVENT_FOCUS_LOST);  // already away: no second notice
    EXPECT_EQ(_reported, std::vector<bool>{false});
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(_window->HasFocus());
    EXPECT_EQ(_reported, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine::test
