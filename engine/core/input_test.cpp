/*
 * Checks the input state frame by frame: events are pushed into the fixture's engine and read back
 * through the static Input functions after a step. The tests cover the life of one press, a click
 * within a single frame, and keys with their names.
 */
#include "engine/core/input.h"

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class InputTest : public testing::EngineTest {};

TEST_F(InputTest, PrimaryPointerFlagsLastExactlyOneFrame) {
    engine.input.PushPrimaryDown({100, 200});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    engine.input.PushPrimaryMove({110, 220});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The press was at (100, 200) and the move goes to (110, 220), hence (10, 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 20));

    // A frame without events: the finger is still down but reports Stationary.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    engine.input.PushPrimaryUp({110, 220});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // The ended touch was kept for one frame so that it could be seen; the start of this one
    // removes it.
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DownAndUpInOneFrameBothShow) {
    engine.input.PushMouseDown(1, {5, 5});
    engine.input.PushMouseUp(1, {5, 5});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // The release came last, so the button is not held although both edges show.
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, KeysAndTheirNames) {
    engine.input.PushKey(*KeyCodeFromName("space"), true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    EXPECT_EQ(KeyCodeFromName("a"), KeyCode::A);
    EXPECT_EQ(KeyCodeFromName("9"), KeyCode::Alpha9);
    EXPECT_EQ(KeyCodeFromName("f12"), KeyCode::F12);
    // Well formed, but beyond the twelve function keys.
    EXPECT_EQ(KeyCodeFromName("f13"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName("Space"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine
