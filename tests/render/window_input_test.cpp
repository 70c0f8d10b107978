/*
 * Pushes made-up finger, mouse, key and window events into SDL's queue, runs a frame so the engine
 * takes them in, then checks the engine's input and application state. The helpers fill in the SDL
 * structures and Push queues them, so nothing changes in the engine until the next Frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// Events go through SDL's own queue, as the system would deliver them.
class WindowInputTest : public RenderFixture {
protected:
    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        // A fatal failure here leaves only this helper; the calling test carries on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, while MouseButton below
    // takes pixels.
    void Finger(uint32_t type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void MouseButton(uint32_t type, uint32_t which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(platform_->window());
        Push(e);
    }
    void WindowEvent(uint8_t what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(platform_->window());
        Push(e);
    }
};

TEST_F(WindowInputTest, FirstFingerDrivesThePrimaryPointerAndOthersAreTouches) {
    ASSERT_TRUE(platform_);
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);  // window y runs down, the engine's up
    Frame();
    EXPECT_TRUE(engine_.input.GetMouseButtonDown(0));
    // In a 320x480 window, x is 0.25 * 320 = 80 and y is (1 - 0.75) * 480 = 120.
    EXPECT_EQ(engine_.input.mousePosition(), glm::vec3(80, 120, 0));
    ASSERT_EQ(engine_.input.touchCount(), 1);
    // The engine numbers touches itself: SDL's finger 77 becomes 0.
    EXPECT_EQ(engine_.input.GetTouch(0).fingerId, 0);

    Finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(engine_.input.touchCount(), 2);
    EXPECT_TRUE(engine_.input.GetMouseButton(0));

    Finger(SDL_FINGERUP, 91, 0.5f, 0.5f);  // the second finger leaves: the pointer stays down
    Frame();
    EXPECT_TRUE(engine_.input.GetMouseButton(0));
    // Lifted away from where it went down, so the position below must come from the release: 0.5 *
    // 320 = 160 and (1 - 0.25) * 480 = 360.
    Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    Frame();
    EXPECT_TRUE(engine_.input.GetMouseButtonUp(0));
    EXPECT_EQ(engine_.input.mousePosition(), glm::vec3(160, 360, 0));
}

TEST_F(WindowInputTest, MouseClicksMadeUpFromTouchesAreIgnored) {
    // MouseButton reads the window through platform_, so the test has to stop here without one.
    ASSERT_TRUE(platform_);
    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10);
    Frame();
    EXPECT_FALSE(engine_.input.GetMouseButton(0));
    // The made-up press was never released, so a fresh button-down here also shows that it left no
    // state behind.
    MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 30);
    Frame();
    EXPECT_TRUE(engine_.input.GetMouseButtonDown(0));
    EXPECT_EQ(engine_.input.mousePosition(), glm::vec3(10, kHeight - 30, 0));
}

TEST_F(WindowInputTest, KeysFocusAndQuitReachTheEngine) {
    ASSERT_TRUE(platform_);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.windowID = SDL_GetWindowID(platform_->window());
    Push(key);
    // Queued behind the key in the same frame: losing focus must not swallow the key press.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(engine_.input.GetKeyDown(engine::KeyCode::Space));
    EXPECT_FALSE(engine_.application.focused);

    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Quitting only raises a flag, so the frame still completes and both results can be read.
    Frame();
    EXPECT_TRUE(engine_.application.focused);
    EXPECT_TRUE(engine_.application.quitRequested);
}

}  // namespace
}  // namespace render_test
