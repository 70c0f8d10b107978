// The game flow's adverts and sale report: the banner at the start unless adverts are off, an
// interstitial after the foam of every building but the first three, "House_Sold" once a sold
// building's fade has cleared.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/black_screen.h"
#include "game/app/root/main.h"
#include "game/gameplay/game_controller.h"
#include "game/services/ad_manager.h"
#include "packages/ads/ad_network.h"
#include "tests/support/gameplay_test_support.h"

namespace game {
namespace {

using ::testing::Contains;
using ::testing::Not;

class GameFlowAdvertsTest : public testing::GameplayTest {
protected:
    GameController& MakeScene() {
        RegisterTestBuilding("Room_A/Bld_A_01");
        MakeAnchors();
        auto* root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        root->components->gameController = std::make_shared<GameController>();
        root->components->gameEventsController = std::make_unique<GameEventsController>();
        root->components->adManager = root->gameObject()->AddComponent<AdManager>();
        root->components->blackScreen = BuildBlackScreen(nullptr);
        Advance(0.05);
        return *root->components->gameController;
    }

    // The outside calls so far as short words: "interstitial requested", "House_Sold 12", ...
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& call : engine.outsideCalls.entries()) {
            if (call.contains("advert")) {
                calls.push_back(call["advert"]["unit"].get<std::string>() + " " +
                                call["advert"]["what"].get<std::string>());
            } else if (call.contains("analytics")) {
                std::string text = call["analytics"]["name"];
                if (call["analytics"]["params"].contains("building")) {
                    text += " " + call["analytics"]["params"]["building"].dump();
                }
                calls.push_back(text);
            }
        }
        return calls;
    }

    int BannerAttempts() const { return CountLogged(engine::LogType::Info, "banner show starts "); }
};

TEST_F(GameFlowAdvertsTest, TheBannerShowsAtTheStartUnlessAdvertsAreOff) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "adverts off" : "adverts on");
        engine.world.DestroyEverything();
        logged.clear();
        engine.outsideCalls.Take();
        GameController& controller = MakeScene();
        // Before the root's start sequence starts the game, 0.1 s after the first frame.
        controller.gameData().gameSettings->adDisabled = disabled;
        Advance(4);  // loaded after 1.25 s, shown by the second attempt 3 s after the first
        EXPECT_EQ(BannerAttempts(), disabled ? 0 : 2);
        EXPECT_EQ(ads::AdNetwork::Instance().bannerOnScreen(), !disabled);
    }
}

TEST_F(GameFlowAdvertsTest, FoamAsksForAnInterstitialFromTheFourthBuildingOn) {
    GameController& controller = MakeScene();
    Advance(2);  // the interstitial has loaded
    controller.gameData().currentBuildingName = "1_3";
    controller.OnFoamComplete();
    EXPECT_THAT(Calls(), Not(Contains("interstitial requested")));
    controller.gameData().currentBuildingName = "1_4";
    controller.OnFoamComplete();
    Advance(0.1);
    EXPECT_THAT(Calls(), Contains("interstitial requested"));
    EXPECT_THAT(Calls(), Contains("interstitial shown"));
    EXPECT_THAT(Calls(), Contains("AD_Showed"));
}

TEST_F(GameFlowAdvertsTest, ASaleIsReportedOnceTheFadeHasCleared) {
    GameController& controller = MakeScene();
    Main::gameEventsController()->BuildingSold("1_2");
    Advance(0.3);
    EXPECT_THAT(Calls(), Not(Contains("House_Sold 12")));  // still fading
    Advance(2);
    EXPECT_THAT(Calls(), Contains("House_Sold 12"));
    EXPECT_TRUE(controller.gameData().IsHouseSold(1, 2));
}

}  // namespace
}  // namespace game
