#include "game/gameplay/game_controller.h"

#include <gtest/gtest.h>

#include "game/app/main.h"
#include "game/state/progress_test_support.h"

namespace game {
namespace {

class GameControllerTest : public testing::ProgressTest {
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

}  // namespace
}  // namespace game
