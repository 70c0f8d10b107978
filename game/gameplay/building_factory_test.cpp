/*
 * Checks the factory in two groups: the naming functions alone, from tables of cases, and Build in
 * a scene with a hub and a building root. The second group registers templates under the paths the
 * naming functions produce, then looks at where the building lands, when the hub's subscribers
 * hear of it and what a failed lookup leaves behind.
 */
#include "game/gameplay/building_factory.h"

#include <gtest/gtest.h>

#include "tests/support/gameplay_test_support.h"

namespace game {
namespace {

TEST(BuildingFactoryNames, LettersCountDistrictsFromA) {
    struct Case {
        int index;
        const char* letter;
    };
    const Case cases[] = {
        {0, "0"}, {1, "A"}, {2, "B"}, {12, "L"}, {16, "P"},  // the last one there is
        {17, ""}, {-1, ""},                                  // none beyond the list
    };
    for (const Case& c : cases) {
        // Names the failing case, since all of them share one assertion.
        SCOPED_TRACE(c.index);
        EXPECT_EQ(BuildingFactory::GetLetter(c.index), c.letter);
    }
}

TEST(BuildingFactoryNames, PathRepeatsTheLetterAndPadsTheBuildingToTwoDigits) {
    struct Case {
        int level;
        int building;
        const char* path;
    };
    const Case cases[] = {
        {1, 1, "Room_A/Bld_A_01"},  {2, 3, "Room_B/Bld_B_03"},    {12, 6, "Room_L/Bld_L_06"},
        {5, 10, "Room_E/Bld_E_10"}, {1, 123, "Room_A/Bld_A_123"},  // at least two digits, never cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BuildingFactory::TemplatePath(c.level, c.building), c.path);
    }
}

class BuildingFactoryTest : public testing::GameplayTest {
protected:
    BuildingFactoryTest() {
        hub = &MakeHub();
        root = MakeAnchors();
    }
    GameEventsController* hub = nullptr;
    engine::Transform* root = nullptr;
};

TEST_F(BuildingFactoryTest, NewBuildingSitsAtTheRootsOriginWhateverTheTemplateSays) {
    // The root stands away from the world origin, so a building left at world zero would not pass
    // as one at local zero.
    root->SetPosition({1.5f, 0.35f, 2});
    RegisterTestBuilding("Room_B/Bld_B_03", {.templatePosition = {4, 2, -7}});
    engine::GameObject* building = BuildingFactory(2, 3, root).Build();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->transform()->parent(), root);
    EXPECT_EQ(building->transform()->localPosition(), glm::vec3(0));
    EXPECT_EQ(building->transform()->position(), glm::vec3(1.5f, 0.35f, 2));
    // The quaternion's first number is w, so this is no rotation at all.
    EXPECT_EQ(building->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(BuildingFactoryTest, SubscribersGetTheBuildingInPlaceBeforeBuildReturnsIt) {
    RegisterTestBuilding("Room_A/Bld_A_01", {.templatePosition = {3, 0, 3}});
    engine::GameObject* seen = nullptr;
    bool inPlaceWhenSeen = false;
    bool returned = false;
    bool seenBeforeReturn = false;
    hub->OnNewBuildingAppearEvent.AddListener([&](engine::GameObject* building) {
        seen = building;
        // `returned` turns true only after Build is back, so this records true only if the call
        // came from inside Build.
        seenBeforeReturn = !returned;
        // Parent and position are read during the event, since checking after Build would not show
        // what subscribers saw.
        inPlaceWhenSeen = building->transform()->parent() == root &&
                          building->transform()->localPosition() == glm::vec3(0);
    });
    engine::GameObject* built = BuildingFactory(1, 1, root).Build();
    returned = true;
    EXPECT_EQ(built, seen);
    EXPECT_TRUE(seenBeforeReturn);
    EXPECT_TRUE(inPlaceWhenSeen);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(BuildingFactoryTest, MissingTemplateIsLoggedByPathAndBuildsNothing) {
    testing::HubJournal journal(*hub);
    // Building 1 is registered and building 2 requested, so the lookup fails on the exact path and
    // not because there are no templates.
    RegisterTestBuilding("Room_A/Bld_A_01");
    EXPECT_EQ(BuildingFactory(1, 2, root).Build(), nullptr);
    EXPECT_EQ(CountLogged(engine::LogType::Error, "No building template at Room_A/Bld_A_02"), 1);
    // Nothing was announced and nothing was put under the root, so a failed build leaves no trace
    // but the log line.
    EXPECT_TRUE(journal.seen.empty());
    EXPECT_EQ(root->childCount(), 0);
}

}  // namespace
}  // namespace game
