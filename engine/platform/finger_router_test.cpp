/*
 * Drives a FingerRouter with made-up finger numbers and checks the result through the input state
 * rather than the router's own fields. Pushed events show only once a frame has begun, so the
 * cases call Frame between a push and the checks on it.
 */
#include "engine/platform/finger_router.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/internal/frame_phases.h"

namespace engine {
namespace {

class FingerRouterTest : public ::testing::Test {
protected:
    // Applies what was pushed, as a frame's start does, and lists the touches as "id phase".
    std::vector<std::string> Frame() {
        internal::FramePhases::BeginInput(input);
        std::vector<std::string> seen;
        for (int i = 0; i < input.touchCount(); ++i) {
            const Touch& touch = input.GetTouch(i);
            seen.push_back(std::to_string(touch.fingerId) + " " +
                           std::to_string(static_cast<int>(touch.phase)));
        }
        return seen;
    }

    InputState input;
    FingerRouter router;
};

std::string At(int id, TouchPhase phase) {
    return std::to_string(id) + " " + std::to_string(static_cast<int>(phase));
}

TEST_F(FingerRouterTest, TheFirstFingerIsThePointerAndOthersTakeTheLowestFreeTouch) {
    router.Down(100, {10, 20}, input);
    router.Down(200, {30, 40}, input);
    router.Down(300, {50, 60}, input);
    const auto first = Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition().x, 10);
    // The new touch is searched for instead of comparing the whole list, since the primary pointer
    // may be listed as a touch as well.
    EXPECT_NE(std::find(first.begin(), first.end(), At(1, TouchPhase::Began)), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), At(2, TouchPhase::Began)), first.end());

    router.MoveOrUp(200, {31, 41}, true, input);  // touch 1 lifts and its number is free again
    Frame();
    // Finger 300 still holds touch 2, so the lowest free number is the 1 that finger 200 gave
    // back.
    router.Down(400, {70, 80}, input);
    const auto reused = Frame();
    EXPECT_NE(std::find(reused.begin(), reused.end(), At(1, TouchPhase::Began)), reused.end());

    router.MoveOrUp(100, {12, 22}, false, input);
    Frame();
    EXPECT_EQ(input.mousePosition().x, 12);
    // Fingers 300 and 400 are still down at this point, yet neither inherits the pointer: only a
    // new Down assigns it.
    router.MoveOrUp(100, {13, 23}, true, input);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // With the pointer free, the next finger down drives it again.
    router.Down(500, {90, 95}, input);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition().x, 90);
}

TEST_F(FingerRouterTest, AFingerNeverSeenDownIsIgnored) {
    // 999 matches neither the primary finger, which is -1 here, nor an entry in the map, so both
    // calls return without pushing anything.
    router.MoveOrUp(999, {5, 5}, false, input);
    router.MoveOrUp(999, {5, 5}, true, input);
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

}  // namespace
}  // namespace engine
