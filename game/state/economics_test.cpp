#include "game/state/economics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/engine_fixture.h"

namespace game {
namespace {

TEST(EconomicsTest, PricesOfTheTableCorners) {
    struct Case {
        int district, building, price;
    };
    const Case cases[] = {
        {1, 1, 100}, {1, 6, 759}, {3, 6, 3038}, {12, 1, 204800}, {12, 4, 671200}, {12, 6, 1555200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.district << "_" << c.building);
        EXPECT_EQ(Economics::GetPrice(c.district, c.building), c.price);
    }
}

// The table is typed in by hand: each price is about 1.5 times the one before it in its district
// and about twice the one above it, except for the one known irregularity, 12_4.
TEST(EconomicsTest, EveryPriceFollowsItsNeighboursButTheKnownIrregularity) {
    for (int d = 1; d <= 12; ++d) {
        for (int b = 1; b <= 6; ++b) {
            SCOPED_TRACE(::testing::Message() << d << "_" << b);
            const double price = Economics::GetPrice(d, b);
            if (d == 12 && b == 4) {
                EXPECT_EQ(price, 671200);
                continue;
            }
            if (b > 1 && !(d == 12 && b == 5)) {
                EXPECT_NEAR(price / Economics::GetPrice(d, b - 1), 1.5, 0.005);
            }
            if (d == 12 && b == 5) {  // steps over 12_4
                EXPECT_NEAR(price / Economics::GetPrice(d, b - 2), 2.25, 0.005);
            }
            if (d > 1) {
                EXPECT_NEAR(price / Economics::GetPrice(d - 1, b), 2.0, 0.005);
            }
        }
    }
}

TEST(EconomicsTest, DistrictPricesDoubleFromDistrictTwo) {
    EXPECT_EQ(Economics::locationCost[0], 1139);      // district 2
    EXPECT_EQ(Economics::locationCost[10], 1166400);  // district 12
    for (size_t i = 1; i < Economics::locationCost.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(double(Economics::locationCost[i]) / Economics::locationCost[i - 1], 2.0,
                    0.001);
    }
}

class SellKoefTest : public engine::testing::EngineTest {};

// Draws come from the shared random source over the quality's range, so a seed replays them
// and both ends are possible outcomes of that source.
TEST_F(SellKoefTest, DrawsFromTheSharedSourceWithinTheRange) {
    const float ranges[4][2] = {{0.7f, 0.9f}, {1.2f, 1.4f}, {1.5f, 1.6f}, {2.0f, 2.3f}};
    engine::Random::InitState(77);
    engine::RandomSource replay(77);
    for (int i = 0; i < 4000; ++i) {
        const int quality = 1 + i % 4;
        const float draw = Economics::GetSellKoef(quality);
        const float* range = ranges[quality - 1];
        ASSERT_EQ(draw, replay.Range(range[0], range[1])) << i;
        ASSERT_GE(draw, range[0]);
        ASSERT_LE(draw, range[1]);
    }
}

}  // namespace
}  // namespace game
