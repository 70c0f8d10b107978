#include "game/gameplay/game_controller.h"

#include <gtest/gtest.h>

#include "game/app/black_screen.h"
#include "game/app/root/initializer.h"
#include "game/app/root/main.h"
#include "tests/support/gameplay_test_support.h"

namespace game {
namespace {

class GameControllerTest : public testing::GameplayTest {
protected:
    // As the initializer does it: the controller first, the hub after it.
    GameController& MakeRootWithController() {
        auto* root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        root->components->gameController = std::make_shared<GameController>();
        root->components->gameEventsController = std::make_unique<GameEventsController>();
        return *root->components->gameController;
    }
    GameEventsController& hub() { return *Main::gameEventsController(); }
};

TEST_F(GameControllerTest, AFreshStartOwnsANewRecord) {
    const GameController& controller = MakeRootWithController();
    EXPECT_EQ(controller.gameData().money(), 200);
    EXPECT_TRUE(controller.gameData().IsDistrictBought(1));
    EXPECT_FALSE(controller.IsControlsActive());
}

TEST_F(GameControllerTest, ItLoadsTheStoredRecord) {
    {
        auto stored = GameData::ResetGameData();
        stored->SetSoldBuilding("1_1");
        stored->SetMoney(4321);
    }
    Restart();
    const GameController& controller = MakeRootWithController();
    EXPECT_EQ(controller.gameData().money(), 4321);
    EXPECT_TRUE(controller.gameData().IsFirstBuildingComplete());
}

TEST_F(GameControllerTest, ItSubscribesInTheFirstFrameStepWithAHub) {
    GameController& controller = MakeRootWithController();
    hub().TurnControls(true);
    EXPECT_FALSE(controller.isControlsActive);  // not subscribed inside its constructor
    Frames(1);
    hub().TurnControls(true);
    EXPECT_TRUE(controller.isControlsActive);
    hub().TurnControls(false);
    EXPECT_FALSE(controller.IsControlsActive());
    Frames(3);
    EXPECT_EQ(hub().OnControllsTurnEvent.ListenerCount(), 1u);  // once, not every frame
}

TEST_F(GameControllerTest, WithoutARootItStillLoadsAndSaysItCannotSubscribe) {
    GameController controller;
    EXPECT_EQ(controller.gameData().money(), 200);
    EXPECT_EQ(Errors(), 1);
}

// The scene the controller works in: the root with its record as the initializer leaves it
// (no advert, UI, vibration or analytics services yet), a fader, the anchors and the templates
// of the first two buildings. 0.05 s frames: the fader takes 8 to black and 8 back.
class GameFlowTest : public GameControllerTest {
protected:
    GameFlowTest() {
        RegisterTestBuilding("Room_A/Bld_A_01");
        RegisterTestBuilding("Room_A/Bld_A_02");
        buildingsRoot = MakeAnchors();
    }

    GameController& MakeScene() {
        GameController& made = MakeRootWithController();
        fader = BuildBlackScreen(nullptr);
        Main::instance()->components->blackScreen = fader;
        journal = std::make_unique<testing::HubJournal>(hub());
        Frame();  // subscriptions and Starts
        return made;
    }
    // The root's start sequence: after the first frame and 0.1 s it starts the game and forces
    // the fader black; the fade has cleared 0.4 s after that.
    void StartGame() {
        for (int i = 0; i < 14; ++i) {
            Frame();
        }
        ASSERT_FALSE(fader->enabled());
    }
    void Frame() { Frames(1, 0.05); }
    engine::GameObject* Built() const {
        return buildingsRoot->childCount() > 0 ? buildingsRoot->GetChild(0)->gameObject() : nullptr;
    }

    engine::Transform* buildingsRoot = nullptr;
    BlackScreen* fader = nullptr;
    std::unique_ptr<testing::HubJournal> journal;
};

TEST_F(GameFlowTest, AFreshRecordStartsOnTheFirstBuildingWithTheControlsOn) {
    GameController& controller = MakeScene();
    std::string nameSeenOnAppear;
    hub().OnNewBuildingAppearEvent.AddListener(
        [&](engine::GameObject*) { nameSeenOnAppear = controller.gameData().currentBuildingName; });
    StartGame();
    ASSERT_NE(Built(), nullptr);
    EXPECT_EQ(buildingsRoot->childCount(), 1);
    EXPECT_EQ(controller.gameData().currentBuildingName, "1_1");
    EXPECT_EQ(nameSeenOnAppear, "1_1");
    EXPECT_TRUE(controller.IsControlsActive());
    EXPECT_EQ(journal->seen, (std::vector<std::string>{"new building Building", "controls on"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameFlowTest, WithTheFirstBuildingSoldStartBuildsNothing) {
    {
        auto stored = GameData::ResetGameData();
        stored->SetSoldBuilding("1_1");
    }
    Restart();
    GameController& controller = MakeScene();
    StartGame();
    EXPECT_EQ(Built(), nullptr);
    EXPECT_EQ(controller.gameData().currentBuildingName, "");
    EXPECT_FALSE(controller.IsControlsActive());
    EXPECT_TRUE(journal->seen.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameFlowTest, CleanBuildingTurnsTheControlsOffForTheSale) {
    GameController& controller = MakeScene();
    StartGame();
    hub().OnFoamComplete();  // the first three buildings ask for no advert
    EXPECT_TRUE(controller.IsControlsActive());
    hub().OnClearComplete();
    EXPECT_FALSE(controller.IsControlsActive());
    EXPECT_EQ(journal->seen.back(), "controls off");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameFlowTest, TheSoldBuildingGoesOnlyAtFullBlackAndTheRecordKeepsTheSale) {
    GameController& controller = MakeScene();
    StartGame();
    const engine::Ref<engine::GameObject> building = Built();
    // What the offer sequence does when the player takes an offer of 500 for a 200 building.
    controller.ChangeMoney(300);
    controller.AddProfitToList("1_1", 300);
    hub().BuildingSold("1_1");
    EXPECT_TRUE(controller.gameData().IsHouseSold(1, 1));
    EXPECT_TRUE(GameData::LoadGameData()->IsHouseSold(1, 1));  // already stored
    EXPECT_EQ(GameData::LoadGameData()->GetProfit("1_1"), 300);

    int framesToBlack = 0;
    while (fader->currentAlpha() < 1 && framesToBlack < 100) {
        EXPECT_TRUE(building) << "gone before black, frame " << framesToBlack;
        Frame();
        ++framesToBlack;
    }
    EXPECT_EQ(framesToBlack, 8);
    EXPECT_FALSE(building);  // destroyed in the frame that reached black
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_FALSE(fader->enabled());  // the clear-screen steps ran without the missing services
    EXPECT_EQ(Built(), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameFlowTest, ASecondBuildingCanFollowTheSale) {
    GameController& controller = MakeScene();
    StartGame();
    hub().BuildingSold("1_1");
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    controller.ConstructBuilding(1, 2);
    EXPECT_EQ(controller.gameData().currentBuildingName, "1_2");
    EXPECT_EQ(buildingsRoot->childCount(), 1);
    EXPECT_TRUE(controller.IsControlsActive());
}

TEST_F(GameFlowTest, TheRootsStartSequenceStartsTheGame) {
    engine.world.BeginBuild();  // as a scene loads: whole before anything wakes
    engine::GameObject* rootObject = engine::GameObject::Create("Main");
    auto* root = rootObject->AddComponent<Main>();
    root->initializer = rootObject->AddComponent<Initializer>();
    BuildBlackScreen(nullptr);
    engine.world.EndBuild();
    Frames(2, 0.05);  // the end of the first frame, then under 0.1 s of real time
    EXPECT_EQ(Built(), nullptr);
    Frames(2, 0.05);
    ASSERT_NE(Built(), nullptr);
    EXPECT_TRUE(root->components->gameController->IsControlsActive());
    EXPECT_EQ(root->components->gameController->gameData().currentBuildingName, "1_1");
    Frames(10, 0.05);
    EXPECT_EQ(buildingsRoot->childCount(), 1);  // started once
}

TEST(GameFlowRules, InterstitialsWaitUntilTheFourthBuildingOfTheFirstDistrict) {
    struct Case {
        int level;
        int building;
        bool shows;
    };
    const Case cases[] = {
        {1, 1, false}, {1, 2, false}, {1, 3, false},  // the first three are free of adverts
        {1, 4, true},  {1, 6, true},  {2, 1, true},  {12, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GameData::IndexesTobuildingName(c.level, c.building));
        EXPECT_EQ(GameController::ShowsInterstitialAfterFoam(c.level, c.building), c.shows);
    }
}

TEST(GameFlowRules, OnlySelling1_2UnratedAsksForARating) {
    struct Case {
        int level;
        int building;
        int rated;
        bool opens;
    };
    const Case cases[] = {
        {1, 2, 0, true},  {1, 2, -1, true},  // not rated yet
        {1, 2, 1, false}, {1, 2, 5, false}, {1, 3, 0, false}, {1, 1, 0, false}, {2, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GameData::IndexesTobuildingName(c.level, c.building) + " rated " +
                     std::to_string(c.rated));
        EXPECT_EQ(GameController::OpensRateUsAfterSale(c.level, c.building, c.rated), c.opens);
    }
}

}  // namespace
}  // namespace game
