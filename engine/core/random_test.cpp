/*
 * Pins down the ends of each range and that a seed fixes the sequence of draws.
 */
#include "engine/core/random.h"

#include <set>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RandomTest, IntegerRangeExcludesItsUpperEnd) {
    RandomSource random(7);
    std::set<int> seen;
    // The fixed seed makes the outcome repeatable, and 2000 draws over four values leave
    // practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) {
        seen.insert(random.Range(0, 4));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(random.Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        const int v = random.Range(5, 2);  // reversed: 3..5
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 5);
    }
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    RandomSource random(11);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Range(-2.0f, 3.0f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
    }
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, FloatDrawsCanLandOnEitherEnd) {
    // FloatAtStep is called directly because a random draw hits a given end only about once in
    // 16.8 million tries.
    EXPECT_EQ(RandomSource::FloatAtStep(0.7f, 1.3f, 0), 0.7f);
    EXPECT_EQ(RandomSource::FloatAtStep(0.7f, 1.3f, RandomSource::kFloatSteps), 1.3f);
    EXPECT_NEAR(RandomSource::FloatAtStep(0.7f, 1.3f, RandomSource::kFloatSteps / 2), 1.0f, 1e-6f);
}

TEST(RandomTest, TheSameSeedReplaysTheSameDraws) {
    RandomSource a(42);
    RandomSource b(41);
    // b starts from another seed, so the match shows that Seed restarts the generator completely.
    b.Seed(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Value(), b.Value());
    }
}

}  // namespace
}  // namespace engine
