/*
 * Checks the helpers in two groups: plain conversions called directly, and deferred actions, wall
 * time and random swaps run under the engine fixture, where the test controls frames, time scale,
 * clock and seed. The deferred tests share a counter, so its value tells how many callbacks have
 * run.
 */
#include "game/app/util.h"

#include <gmock/gmock.h>

#include "game/app/min_max.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

TEST(UtilTest, MoneyFormatChangesUnitJustPastEachBound) {
    struct Case {
        int value;
        const char* text;
    };
    // The unit is chosen from the raw amount before rounding, so 999950 stays in thousands:
    // (999950 + 50) / 100 = 10000 tenths, printed as 1000.0K. The largest amount plus half a tenth
    // of a billion no longer fits an int, which is why the sum is made in 64 bits.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1000"},  // plain up to 1000
        {1001, "1.0K"},
        {1500, "1.5K"},
        {1000000, "1000.0K"},
        {1000001, "1.0M"},
        {1000000000, "1000.0M"},
        {1000000001, "1.0B"},
        {2147483647, "2.1B"},  // largest amount
        {-5000, "-5000"},
        // Midpoints round up, away from zero; just below one rounds down.
        {1250, "1.3K"},
        {1050, "1.1K"},
        {1049, "1.0K"},
        {1999, "2.0K"},
        {999950, "1000.0K"},
        {1250000, "1.3M"},
        {1249999, "1.2M"},
        {2450000, "2.5M"},
        {1250000000, "1.3B"},
        {1249999999, "1.2B"},
        {2050000000, "2.1B"},
        // Negative amounts stay plain, whatever their size.
        {-1250, "-1250"},
        {-1250000, "-1250000"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Util::ToMoneyFormat(c.value), c.text);
    }
}

TEST(UtilTest, SmallConveniences) {
    // Angles below 180 are kept and the rest lose 360, so 180 itself becomes -180 and 350 becomes
    // -10.
    EXPECT_EQ(Util::CheckNegative({179.5f, 180, 350}), glm::vec3(179.5f, -180, -10));
    EXPECT_EQ(Util::ToZeroY({1, 2, 3}), glm::vec3(1, 0, 3));
    EXPECT_EQ(Util::SetAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(Util::Sqr(-3), 9);
    const MinMax reversed(5, 2);
    EXPECT_EQ(reversed.min, 2);
    EXPECT_EQ(reversed.max, 5);
    Util::TurnOff(nullptr);  // an empty reference is fine
}

class UtilEngineTest : public engine::testing::EngineTest {
protected:
    struct Host : engine::Behaviour {};
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    int calls = 0;
    // Each wait gets its own copy, yet all copies raise the same counter through `this`.
    Util::Action count = [this] { ++calls; };
};

TEST_F(UtilEngineTest, DeferredActionsNeverCallBackInsideTheStartingCall) {
    // All four waits are already over when they start, which makes this the strictest case for the
    // rule.
    Util::WaitTime(host, count, 0);
    Util::WaitRealTime(host, count, 0);
    Util::WaitUntil(host, count, [] { return true; });
    Util::WaitWhile(host, count, [] { return false; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 4);
}

TEST_F(UtilEngineTest, GameTimeWaitStandsStillAtTimeScaleZeroAndRealTimeDoesNot) {
    int real = 0;
    Util::WaitTime(host, count, 0.5f);
    Util::WaitRealTime(
        host, [&] { ++real; }, 0.5f);
    engine::Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(real, 1);
    engine::Time::SetTimeScale(1);
    // None of the half second was used up at scale 0, so all of it must still pass: about 30
    // frames, plus one to spare.
    Frames(31);
    EXPECT_EQ(calls, 1);
}

TEST_F(UtilEngineTest, ActionsDieWithTheirHost) {
    Util::WaitTime(host, count, 0.1f);
    // The condition already holds, so only the host's destruction keeps this one from firing.
    Util::WaitUntil(host, count, [] { return true; });
    engine::Destroy(host->gameObject());
    Frames(30);
    EXPECT_EQ(calls, 0);

    Host* other = engine::GameObject::Create("Other")->AddComponent<Host>();
    Util::WaitTime(other, count, 0.1f);
    other->StopAllRoutines();
    Util::WaitTime(other, nullptr, 0.1f);  // no callback: it only waits
    Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(UtilEngineTest, TimeInSecondsCountsFromEightInTheMorningOfTheFirstDay) {
    // Move the wall clock to 1970-01-01 08:00:00 UTC, then to the next midnight.
    engine.wallClock.Move(28800 - engine::WallClock::UnixSeconds());
    // The 28800 above is 8 * 60 * 60, the same shift that TimeInSeconds subtracts, hence zero.
    EXPECT_NEAR(Util::TimeInSeconds(), 0, 0.5);
    engine.wallClock.Move(57600);
    EXPECT_NEAR(Util::TimeInSeconds(), 57600, 0.5);
}

TEST_F(UtilEngineTest, RandomizeArraySwapsPairsDrawnFromTheSharedSource) {
    std::vector<int> one{7};
    // With one element both draws can only be index 0; with none the loop draws nothing.
    Util::RandomizeArray(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> none;
    Util::RandomizeArray(none);
    EXPECT_TRUE(none.empty());

    // Replaying the same draws by hand gives the same order.
    engine.random.Seed(99);
    std::vector<int> data{0, 1, 2, 3, 4};
    Util::RandomizeArray(data);
    engine.random.Seed(99);
    std::vector<int> expected{0, 1, 2, 3, 4};
    // The draws must come in the same order, two per element. Swapping even when a equals b
    // changes nothing.
    for (size_t i = 0; i < expected.size(); ++i) {
        const int a = engine.random.Range(0, 5);
        const int b = engine.random.Range(0, 5);
        std::swap(expected[static_cast<size_t>(a)], expected[static_cast<size_t>(b)]);
    }
    EXPECT_EQ(data, expected);
}

}  // namespace
}  // namespace game
