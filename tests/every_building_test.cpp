// Every building of the game can be foamed and washed by a steady sweep through the real nozzle,
// and none asks for much more than half a minute a phase. Under the sanitizers, which make each
// frame several times dearer, a district's first and last buildings stand for it.
#include <gtest/gtest.h>

#include "tests/support/clean_building.h"

namespace {

#if defined(SUDSVILLE_SANITIZED)
constexpr int kBuildingStep = 5;
#else
constexpr int kBuildingStep = 1;
#endif

class EveryBuildingTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryBuildingTest, ASteadySweepCleansEachBuildingOfTheDistrict) {
    const int district = GetParam();
    for (int building = 1; building <= 6; building += kBuildingStep) {
        const auto times = app::CleanBuilding(district, building, 120);
        ASSERT_TRUE(times) << district << "_" << building << " was not clean in 120 s";
        EXPECT_LT(times->foam, 32.0f) << district << "_" << building;
        EXPECT_LT(times->wash, 32.0f) << district << "_" << building;
        if (district == 1 && building == 1) {
            EXPECT_LT(times->foam, 14.0f);  // the first building is quick
            EXPECT_LT(times->wash, 14.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Districts, EveryBuildingTest, ::testing::Range(1, 13));

}  // namespace
