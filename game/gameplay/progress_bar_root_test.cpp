#include "game/gameplay/progress_bar_root.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/black_screen.h"
#include "game/gameplay/building_clear_state_changer.h"
#include "game/gameplay/game_controller.h"
#include "tests/support/gameplay_test_support.h"

namespace game {
namespace {

using paint::Channel;
using State = BuildingModel::BuildingCleaningState;
using testing::PaintTexels;

// The root with its controller, hub and fader, the anchors, a bar "Bar" with both labels and its
// filled image, and test templates with a threshold of 80 %.
class ProgressBarTest : public testing::GameplayTest {
protected:
    ProgressBarTest() {
        for (const char* path : {"Room_A/Bld_A_01", "Room_A/Bld_A_02", "Room_B/Bld_B_03"}) {
            RegisterTestBuilding(path, {.ptintPercent = 80});
        }
        buildingsRoot = MakeAnchors();
        auto* root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        root->components->gameController = std::make_shared<GameController>();
        root->components->gameEventsController = std::make_unique<GameEventsController>();
        root->components->blackScreen = BuildBlackScreen(nullptr);
        controller = root->components->gameController.get();
    }

    void MakeBar(bool withRightLabel = true) {
        engine::GameObject* canvas =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        auto label = [canvas](const char* name) {
            auto* text =
                engine::GameObject::CreateWith<engine::ui::RectTransform>(name, canvas->transform())
                    ->AddComponent<engine::ui::Text>();
            text->SetText("scene text");
            return text;
        };
        engine::GameObject* object =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Bar", canvas->transform());
        bar = object->AddComponent<ProgressBarRoot>();
        bar->container.leftNumberTXT = left = label("Left");
        if (withRightLabel) {
            bar->container.rightNumberTXT = right = label("Right");
        }
        body = object->AddComponent<engine::ui::Image>();
        body->type = engine::ui::Image::Type::Filled;
        body->fillAmount = 0.7f;
        bar->container.progressBarBody = body;
        Frames(2);  // the set-up, then the subscription in the next frame step
    }

    // The root's start sequence builds 1_1 (the fade it forces is clear again by the end).
    engine::GameObject* StartGame() {
        Frames(12, 0.05);
        return Built();
    }
    engine::GameObject* Built() const {
        return buildingsRoot->childCount() > 0 ? buildingsRoot->GetChild(0)->gameObject() : nullptr;
    }
    // Switches the building's own state machine off, so that the test sets the state.
    static void Hold(engine::GameObject* building) {
        building->GetComponent<BuildingClearStateChanger>()->SetEnabled(false);
    }

    engine::Transform* buildingsRoot = nullptr;
    GameController* controller = nullptr;
    ProgressBarRoot* bar = nullptr;
    engine::ui::Text* left = nullptr;
    engine::ui::Text* right = nullptr;
    engine::ui::Image* body = nullptr;
};

TEST_F(ProgressBarTest, StartsEmptyWithTheScenesLabels) {
    MakeBar();
    EXPECT_EQ(body->fillAmount, 0.0f);
    EXPECT_EQ(left->text(), "scene text");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ProgressBarTest, AMissingElementIsReportedAndTheRestWorks) {
    MakeBar(/*withRightLabel=*/false);
    EXPECT_EQ(CountLogged(engine::LogType::Error, "Not all elements set up in Bar"), 1);
    EXPECT_EQ(body->fillAmount, 0.0f);
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_EQ(left->text(), "-");
}

TEST_F(ProgressBarTest, NumbersCountTheSoldBuildingsOfTheCurrentDistrict) {
    struct Case {
        const char* current;
        std::vector<std::string> sold;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"1_1", {}, "-", "1"},                     // a fresh game
        {"2_3", {"2_1", "2_5"}, "2", "3"},         // whichever were bought
        {"2_1", {"1_1", "1_2", "1_3"}, "-", "1"},  // other districts do not count
        {"1_6", {"1_1", "1_2", "1_3", "1_4", "1_5"}, "5", "6"},
    };
    MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        auto record = GameData::ResetGameData();
        for (const std::string& name : c.sold) {
            record->SetSoldBuilding(name);
        }
        record->currentBuildingName = c.current;
        bar->SetUpProgressBar(*record, nullptr);
        EXPECT_EQ(left->text(), c.left);
        EXPECT_EQ(right->text(), c.right);
    }
}

TEST_F(ProgressBarTest, EachHalfFillsAgainstTheThreshold) {
    struct Case {
        State state;
        Channel channel;
        int texels;  // of 10,000
        float fill;
    };
    const Case cases[] = {
        {State::Dirty, Channel::Red, 0, 0.0f},       {State::Dirty, Channel::Red, 4000, 0.25f},
        {State::Dirty, Channel::Red, 8000, 0.5f},     // the foam's threshold: half full
        {State::Dirty, Channel::Red, 9000, 0.5625f},  // past it, before the next check
        {State::Foam, Channel::Green, 0, 0.5f},       // back to half when the state moves on
        {State::Foam, Channel::Green, 4000, 0.75f},  {State::Foam, Channel::Green, 8000, 1.0f},
        {State::Clear, Channel::Green, 0, 1.0f},  // clean is full whatever is painted
    };
    MakeBar();
    engine::GameObject* building = StartGame();
    ASSERT_NE(building, nullptr);
    Hold(building);
    auto* surface = building->GetComponent<paint::PaintableSurface>();
    auto* model = building->GetComponent<BuildingModel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.state) << " " << c.texels);
        surface->Fill(Channel::Red, 0);
        surface->Fill(Channel::Green, 0);
        PaintTexels(*surface, c.channel, c.texels);
        model->buildingCleaningState = c.state;
        Frames(1);
        EXPECT_NEAR(body->fillAmount, c.fill, 1e-6f);
    }
}

TEST_F(ProgressBarTest, HiddenBySaleBackWithTheNextBuildingsNumbersAndFill) {
    MakeBar();
    engine::GameObject* first = StartGame();
    ASSERT_NE(first, nullptr);
    Hold(first);
    first->GetComponent<BuildingModel>()->buildingCleaningState = State::Clear;
    Frames(1);
    ASSERT_EQ(body->fillAmount, 1.0f);

    Main::gameEventsController()->BuildingSold("1_1");
    EXPECT_FALSE(bar->gameObject()->activeSelf());  // at once
    Frames(30);                                     // the fade, and the building goes

    ASSERT_EQ(Built(), nullptr);
    controller->ConstructBuilding(1, 2);  // the player's pick on the map
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(left->text(), "1");
    EXPECT_EQ(right->text(), "2");
    EXPECT_EQ(body->fillAmount, 0.0f);  // before its first frame back
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ProgressBarTest, ABarThatGoesLeavesTheHubThatOutlivesIt) {
    MakeBar();
    GameEventsController& hub = *Main::gameEventsController();
    const size_t appear = hub.OnNewBuildingAppearEvent.ListenerCount();
    const size_t sold = hub.OnBuildingSoldEvent.ListenerCount();
    engine::Destroy(bar->gameObject());
    Frames(1);
    EXPECT_EQ(hub.OnNewBuildingAppearEvent.ListenerCount(), appear - 1);
    EXPECT_EQ(hub.OnBuildingSoldEvent.ListenerCount(), sold - 1);
    EXPECT_NE(StartGame(), nullptr);  // a building appears with no bar to hear of it
}

}  // namespace
}  // namespace game
