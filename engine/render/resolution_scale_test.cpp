#include "engine/render/resolution_scale.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A frame whose drawing costs `floor` plus `pixels` at full size, scaled with the pixel count.
struct Device {
    double floor;
    double pixels;
    double Draw(float scale) const { return floor + pixels * scale * scale; }
};

// Runs `frames` frames and says how often the scale moved.
int RunFrames(ResolutionScale& r, const Device& d, int frames) {
    int moves = 0;
    for (int i = 0; i < frames; ++i) {
        const float before = r.scale();
        r.Update(d.Draw(r.scale()));
        moves += r.scale() != before ? 1 : 0;
    }
    return moves;
}

TEST(ResolutionScaleTest, AFixedScaleStaysWithinItsRangeAndIgnoresFrameTimes) {
    const struct { float asked, kept; } cases[] = {{1, 1}, {0.75f, 0.75f}, {0.2f, 0.5f}, {3, 1}};
    for (const auto& c : cases) {
        ResolutionScale r;
        r.Fix(c.asked);
        EXPECT_FALSE(r.adaptive());
        RunFrames(r, {0.05, 0.05}, 200);
        EXPECT_FLOAT_EQ(r.scale(), c.kept) << c.asked;
    }
    ResolutionScale fresh;
    EXPECT_FALSE(fresh.adaptive());
    EXPECT_FLOAT_EQ(fresh.scale(), 1);
}

// Slow devices settle at the biggest size that fits the budget, fast ones stay at full size or
// climb back to it, and none moves again once settled, however long it runs.
TEST(ResolutionScaleTest, AnAdaptiveScaleSettlesWhereTheFrameFitsWithoutPumping) {
    const struct {
        const char* name;
        Device device;
        float lowest, highest;
    } cases[] = {{"fast", {0.002, 0.004}, 1, 1},
                 {"a third over", {0.003, 0.0135}, 0.8f, 0.9f},
                 {"far too slow", {0.004, 0.1}, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        ResolutionScale r;
        r.Fix(0);
        ASSERT_TRUE(r.adaptive());
        EXPECT_LE(RunFrames(r, c.device, 300), 4) << c.name;
        EXPECT_GE(r.scale(), c.lowest) << c.name;
        EXPECT_LE(r.scale(), c.highest) << c.name;
        if (c.lowest < 1 && c.lowest > ResolutionScale::kMin) {  // it can fit
            EXPECT_LE(c.device.Draw(r.scale()), r.budget * 1.05) << c.name;
        }
        EXPECT_EQ(RunFrames(r, c.device, 3000), 0) << c.name;
    }
}

// A slow frame now and then (a building appearing, a file loading) is not what drawing costs:
// the scale stays, however long they last, while most frames fit.
TEST(ResolutionScaleTest, LoneSlowFramesMoveNothing) {
    ResolutionScale r;
    r.Fix(0);
    for (int i = 0; i < 3000; ++i) {
        r.Update(i % 5 == 0 ? 0.2 : 0.008);
    }
    EXPECT_FLOAT_EQ(r.scale(), 1);
}

// Against the budget it is given: a whole frame as the swaps show it may take longer than the
// GPU's share of it.
TEST(ResolutionScaleTest, EachMeasureHasItsOwnBudget) {
    ResolutionScale r;
    r.Fix(0);
    ASSERT_GT(r.shownBudget, 0.014);
    for (int i = 0; i < 300; ++i) {
        r.Update(0.014, r.shownBudget);
    }
    EXPECT_FLOAT_EQ(r.scale(), 1);
    for (int i = 0; i < 300; ++i) {
        r.Update(0.014);
    }
    EXPECT_LT(r.scale(), 1);
}

TEST(ResolutionScaleTest, ItRisesAgainWhenFramesGetCheaper) {
    ResolutionScale r;
    r.Fix(0);
    RunFrames(r, {0.004, 0.1}, 120);
    ASSERT_FLOAT_EQ(r.scale(), 0.5f);
    RunFrames(r, {0.002, 0.004}, 30 * 20);
    EXPECT_FLOAT_EQ(r.scale(), 1);
}

}  // namespace
}  // namespace engine
