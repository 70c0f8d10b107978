/*
 * Plays haptics in a fixture engine and looks at both places they end up: the journal of outside
 * calls, and a fake motor set as the rumble service. The list of back ends is shared by the whole
 * process and no test here adds to it, so each haptic leaves exactly one journal entry and reaches
 * the motor at most once.
 */
#include "packages/haptics/haptics.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace haptics {
namespace {

class HapticsTest : public engine::testing::EngineTest {};

// A motor that keeps what it was asked to play.
struct FakeRumble : engine::Rumble {
    void Play(const std::vector<engine::RumbleStep>& pattern) override {
        played.push_back(pattern);
    }
    void Advance(double /*now*/) override {}
    std::vector<std::vector<engine::RumbleStep>> played;
};

// Waits count as well as vibration, so this is how long the whole pattern lasts.
int TotalMs(const std::vector<engine::RumbleStep>& pattern) {
    int total = 0;
    for (const auto& step : pattern) {
        total += step.milliseconds;
    }
    return total;
}

TEST_F(HapticsTest, EachHapticIsRecordedAndPlayedOnTheRumbleWithItsPattern) {
    auto rumble = std::make_shared<FakeRumble>();
    // Set before the first haptic, because the rumble back end looks the service up at each play.
    engine.SetService<engine::Rumble>(rumble);
    PlayHaptic(HapticTypes::Success, false);
    PlayHaptic(HapticTypes::CustomImpact, false);
    const auto calls = engine.outsideCalls.Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (engine::OutsideCalls::Entry{{"haptic", "success"}, {"amplitude", 255}}));
    EXPECT_EQ(calls[1], (engine::OutsideCalls::Entry{{"haptic", "impact"}, {"amplitude", 65}}));
    ASSERT_EQ(rumble->played.size(), 2u);
    EXPECT_EQ(TotalMs(rumble->played[0]), 120);  // 0 wait, 20 on, 20 off, 80 on
    // Step 3 is the long closing pulse of success; step 1 is the only pulse impact has.
    EXPECT_EQ(rumble->played[0][3].amplitude, 255);
    EXPECT_EQ(rumble->played[1][1].amplitude, 65);
}

// Light plays every vibrating step weaker and shorter, waits unchanged, for each new engine only
// once asked.
TEST_F(HapticsTest, LightStrengthPlaysEachPatternWeakerAndShorter) {
    auto rumble = std::make_shared<FakeRumble>();
    engine.SetService<engine::Rumble>(rumble);
    EXPECT_EQ(CurrentStrength(), Strength::Normal);
    struct Case {
        Strength strength;
        std::vector<engine::RumbleStep> success, impact;
        int successPeak, impactPeak;
    };
    // The light row is 0.4 of each amplitude and half of each pulse: 40 gives 16, 255 gives 102,
    // 65 gives 26, and 80 ms gives 40 ms. The 20 ms wait inside success stays at 20.
    const Case cases[] = {
        {Strength::Normal, {{0, 0}, {20, 40}, {20, 0}, {80, 255}}, {{0, 0}, {20, 65}}, 255, 65},
        {Strength::Light, {{0, 0}, {10, 16}, {20, 0}, {40, 102}}, {{0, 0}, {10, 26}}, 102, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.successPeak);
        SetStrength(c.strength);
        // The motor keeps adding to its list, so without this the second round would find four
        // patterns instead of two.
        rumble->played.clear();
        PlayHaptic(HapticTypes::Success, false);
        PlayHaptic(HapticTypes::CustomImpact, false);
        ASSERT_EQ(rumble->played.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const auto& expected = i == 0 ? c.success : c.impact;
            ASSERT_EQ(rumble->played[i].size(), expected.size());
            for (size_t step = 0; step < expected.size(); ++step) {
                EXPECT_EQ(rumble->played[i][step].milliseconds, expected[step].milliseconds);
                EXPECT_EQ(rumble->played[i][step].amplitude, expected[step].amplitude);
            }
        }
        // Taken in every round, so that the next one finds only its own two entries.
        const auto calls = engine.outsideCalls.Take();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].at("amplitude"), c.successPeak);
        EXPECT_EQ(calls[1].at("amplitude"), c.impactPeak);
    }
}

// The rumble back end finds no service and returns, and the recorder's entry is the one call
// counted.
TEST_F(HapticsTest, WithoutARumbleTheRecorderStillHearsIt) {
    PlayHaptic(HapticTypes::CustomImpact, false);
    EXPECT_EQ(engine.outsideCalls.Take().size(), 1u);
}

TEST_F(HapticsTest, SwitchedOffNoBackEndHearsAnythingUntilSwitchedOn) {
    auto rumble = std::make_shared<FakeRumble>();
    engine.SetService<engine::Rumble>(rumble);
    // Nothing has set a switch yet, so this reads the default.
    EXPECT_TRUE(IsEnabled());  // each engine starts with vibration on
    SetEnabled(false);
    PlayHaptic(HapticTypes::Success, false);
    PlayHaptic(HapticTypes::CustomImpact, false);
    // Both ends stay empty because PlayHaptic returns before it reaches the list of back ends.
    EXPECT_TRUE(engine.outsideCalls.Take().empty());
    EXPECT_TRUE(rumble->played.empty());
    SetEnabled(true);
    PlayHaptic(HapticTypes::CustomImpact, false);
    EXPECT_EQ(engine.outsideCalls.Take().size(), 1u);
    EXPECT_EQ(rumble->played.size(), 1u);
}

// Needs no engine: the one-argument PatternFor returns fixed tables and reads no strength.
TEST(HapticPatterns, AlternateWaitAndVibrateWithTheGameAmplitudes) {
    const std::vector<std::pair<int, int>> success{{0, 0}, {20, 40}, {20, 0}, {80, 255}};
    const std::vector<std::pair<int, int>> impact{{0, 0}, {20, 65}};
    // Pairs of ints compare and print in gtest without asking anything of RumbleStep.
    auto flat = [](const std::vector<engine::RumbleStep>& p) {
        std::vector<std::pair<int, int>> out;
        out.reserve(p.size());
        for (const auto& s : p) {
            out.emplace_back(s.milliseconds, s.amplitude);
        }
        return out;
    };
    EXPECT_EQ(flat(PatternFor(HapticTypes::Success)), success);
    EXPECT_EQ(flat(PatternFor(HapticTypes::CustomImpact)), impact);
}

// The flag lives in the process-wide facade, so ending on a release also leaves it cleared for
// whichever test runs next.
TEST_F(HapticsTest, ReleaseAfterInitialiseLeavesItUninitialised) {
    InitializeHaptics();
    EXPECT_TRUE(IsInitialized());
    ReleaseHaptics();
    EXPECT_FALSE(IsInitialized());
}

}  // namespace
}  // namespace haptics
