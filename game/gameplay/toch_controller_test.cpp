/*
 * Drives the swipe detector with simulated mouse and touch input, one frame at a time, and checks
 * its flags, its stored press and its log lines. Input is pushed first and takes effect in the
 * next Frames call, so each expectation describes the frame just run. Directions are checked both
 * through the flags and by counting logged messages.
 */
#include "game/gameplay/toch_controller.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace game {
namespace {

class SwipeTest : public engine::testing::EngineTest {
protected:
    SwipeTest() {
        engine.screen.width = 1080;
        engine.screen.height = 1920;
        swipes = engine::GameObject::Create("Swipes")->AddComponent<TochController>();
    }

    int Swipes(const std::string& message) const {
        return CountLogged(engine::LogType::Info, message);
    }
    // Sums all four directions, so a total equal to the count of one direction proves that no
    // other was logged.
    int AnySwipes() const {
        return Swipes("Swipe leftTrue") + Swipes("Swipe rightTrue") + Swipes("Swipe upTrue") +
               Swipes("Swipe downTrue");
    }
    // The flags as one word: which direction this frame found.
    std::string Found() const {
        // The words are joined rather than chosen, so two flags set at once would give something
        // like "leftup" and fail the comparison.
        std::string found;
        found += swipes->swipeLeft ? "left" : "";
        found += swipes->swipeRight ? "right" : "";
        found += swipes->swipeUp ? "up" : "";
        found += swipes->swipeDown ? "down" : "";
        return found.empty() ? "none" : found;
    }

    TochController* swipes = nullptr;
};

TEST_F(SwipeTest, APressMustMoveStrictlyMoreThanTheSensitivityAndTiesAreVertical) {
    struct Case {
        glm::vec2 offset;
        const char* found;
    };
    const Case cases[] = {
        {{5, 0}, "none"},     {{0, -5}, "none"},    {{3, 4}, "none"},  // exactly 5 pixels
        {{-5.1f, 0}, "left"}, {{6, 0}, "right"},    {{0, 6}, "up"},    {{0, -6}, "down"},
        {{4, 4}, "up"},       {{-4, -4}, "down"},   {{4, -4}, "down"},  // |x| = |y|
        {{-7, 6.9f}, "left"}, {{7, -7.1f}, "down"},
    };
    const glm::vec2 start(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << ", " << c.offset.y);
        engine.input.PushPrimaryDown(start);
        Frames(1);
        EXPECT_TRUE(swipes->tap);
        EXPECT_TRUE(swipes->isDraging);
        engine.input.PushPrimaryMove(start + c.offset);
        Frames(1);
        EXPECT_FALSE(swipes->tap);
        EXPECT_EQ(Found(), c.found);
        // Adding the offset to the start and subtracting it again rounds in float: near 540 the
        // steps are about 0.00006, hence a tolerance instead of equality.
        EXPECT_NEAR(swipes->swipeDelta.x, c.offset.x, 1e-4f);
        EXPECT_NEAR(swipes->swipeDelta.y, c.offset.y, 1e-4f);
        // The release happens at the swiped position, yet the frame finds nothing, because the
        // reset ends the drag before an offset is measured.
        engine.input.PushPrimaryUp(start + c.offset);
        Frames(1);
        EXPECT_EQ(Found(), "none");
        EXPECT_FALSE(swipes->isDraging);
        EXPECT_EQ(swipes->startTouch, glm::vec2(0));
    }
}

TEST_F(SwipeTest, AHeldSwipeDownLogsItsOneLineEveryFrameItStaysOut) {
    engine.input.PushPrimaryDown({540, 960});
    Frames(1);
    engine.input.PushPrimaryMove({540, 900});
    Frames(1);
    EXPECT_EQ(Swipes("Swipe downTrue"), 1);
    EXPECT_EQ(AnySwipes(), 1);
    // One line from the frame of the move and three from these frames make the four expected
    // below.
    Frames(3);  // held still, still 60 pixels below where it began
    EXPECT_TRUE(swipes->swipeDown);
    EXPECT_EQ(Swipes("Swipe downTrue"), 4);
    // The offset is now (1, -2), about 2.2 pixels long, so the flag clears and the count stays at
    // four although the press is still on.
    engine.input.PushPrimaryMove({541, 958});  // back within the sensitivity
    Frames(1);
    EXPECT_EQ(Found(), "none");
    EXPECT_EQ(AnySwipes(), 4);
}

TEST_F(SwipeTest, ASecondFingerAloneIsNoSwipeAndTheFirstTouchCounts) {
    engine.input.PushTouch(0, engine::TouchPhase::Began, {100, 100});
    Frames(1);
    EXPECT_TRUE(swipes->tap);
    EXPECT_EQ(swipes->startTouch, glm::vec2(100, 100));
    engine.input.PushTouch(1, engine::TouchPhase::Began, {900, 900});
    // The first touch is now (0, 60) from its start, which gives up.
    engine.input.PushTouch(0, engine::TouchPhase::Moved, {100, 160});
    Frames(1);
    EXPECT_EQ(Found(), "up");
    engine.input.PushTouch(0, engine::TouchPhase::Ended, {100, 160});
    Frames(1);
    EXPECT_EQ(Found(), "none");
    EXPECT_FALSE(swipes->isDraging);
}

}  // namespace
}  // namespace game
