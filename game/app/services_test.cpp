/*
 * Exercises the service lookup against a root whose record the test fills step by step, then the
 * deferred subscribe over several frames. Subscribers add their names to a shared list when they
 * are reached, so its order and length show who was called and how often.
 */
#include "game/app/services.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/root/main.h"
#include "game/gameplay/game_controller.h"
#include "tests/support/progress_test_support.h"

namespace game {
namespace {

class ServicesTest : public testing::ProgressTest {
protected:
    // The record holds no flow and no hub at first, so a test decides when each one appears.
    Main* MakeRoot() {
        auto* root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        return root;
    }
    // A subscriber that notes, by its name, each time the deferred subscribe reached it.
    engine::Behaviour* Subscriber(const std::string& name) {
        auto* subscriber = engine::GameObject::Create(name)->AddComponent<engine::Behaviour>();
        Services::SubscribeWhenHubReady(
            subscriber, [this, name](GameEventsController&) { seen.push_back(name); });
        return subscriber;
    }
    std::vector<std::string> seen;
};

TEST_F(ServicesTest, EachServiceIsNotThereUntilTheRootsRecordHoldsIt) {
    EXPECT_EQ(Services::root(), nullptr);
    EXPECT_EQ(Services::gameData(), nullptr);
    EXPECT_EQ(Services::hub(), nullptr);

    Main* root = MakeRoot();
    EXPECT_EQ(Services::root(), root);
    EXPECT_EQ(Services::gameFlow(), nullptr);
    // With a root but no flow, the lookup stops at the missing flow instead of reading through it.
    EXPECT_EQ(Services::gameData(), nullptr);
    EXPECT_EQ(Services::settings(), nullptr);
    EXPECT_EQ(Services::hub(), nullptr);
    EXPECT_EQ(Services::ui(), nullptr);
    EXPECT_EQ(Services::adManager(), nullptr);
    EXPECT_EQ(Services::blackScreen(), nullptr);

    // This one object answers three lookups: the flow itself, its data, and the settings inside
    // that data.
    root->components->gameController = std::make_shared<GameController>();
    root->components->gameEventsController = std::make_unique<GameEventsController>();
    GameController& flow = *root->components->gameController;
    EXPECT_EQ(Services::gameFlow(), &flow);
    EXPECT_EQ(Services::gameData(), &flow.gameData());
    EXPECT_EQ(Services::settings(), flow.gameData().gameSettings.get());
    EXPECT_EQ(Services::hub(), root->components->gameEventsController.get());

    engine::Destroy(root->gameObject());
    Frames(1);
    EXPECT_EQ(Services::root(), nullptr);
    EXPECT_EQ(Services::hub(), nullptr);
}

TEST_F(ServicesTest, TheDeferredSubscribeWaitsForTheHubKeepsTheOrderAndSkipsTheGone) {
    EXPECT_FALSE(Services::SubscribeWhenHubReady(nullptr, [](GameEventsController&) {}));

    Main* root = MakeRoot();
    Subscriber("first");
    engine::Behaviour* gone = Subscriber("gone");
    Services::SubscribeWhenHubReady(nullptr,
                                    [this](GameEventsController&) { seen.push_back("root's"); });
    Subscriber("last");
    // The wait belongs to the root, so it still runs after this; only the check on the subscriber
    // keeps the name out of the list.
    engine::Destroy(gone->gameObject());
    Frames(2);
    EXPECT_TRUE(seen.empty());  // no hub yet

    root->components->gameEventsController = std::make_unique<GameEventsController>();
    EXPECT_TRUE(seen.empty());  // never inside a call
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "root's", "last"}));

    Subscriber("with the hub there");
    EXPECT_EQ(seen.size(), 3u);  // still in a later frame step
    Frames(1);
    EXPECT_EQ(seen.back(), "with the hub there");
    // A wait ends after its single call, so further frames leave the count at 3 + 1 = 4.
    Frames(3);
    EXPECT_EQ(seen.size(), 4u);  // once each
}

}  // namespace
}  // namespace game
