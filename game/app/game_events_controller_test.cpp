/*
 * Checks the order of calls, the log lines and the subscription rules of the event hub.
 * Subscribers write to a shared journal, so one comparison covers both who was called and in which
 * order.
 */
#include "game/app/game_events_controller.h"

#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;

struct Subscriber {
    std::vector<std::string>* journal;
    GameEventsController* hub;
    void OnControls(bool v) { journal->push_back(v ? "controls on" : "controls off"); }
    void OnFoam() { journal->push_back("foam"); }
    // Removes itself while the event is being raised, which must not disturb the calls still due
    // in that raise.
    void OnFoamOnce() {
        journal->push_back("foam once");
        hub->OnFoamCompleteEvent.RemoveListener({this, &Subscriber::OnFoamOnce});
    }
    void OnClear() { journal->push_back("clear"); }
};

class GameEventsControllerTest : public engine::testing::EngineTest {
protected:
    std::vector<std::string> journal;
    GameEventsController hub;
    Subscriber a{&journal, &hub};
};

TEST_F(GameEventsControllerTest, FoamCompleteTurnsControlsOnBeforeAnyFoamSubscriber) {
    // The foam subscriber is added first on purpose: the order in the journal then comes from the
    // hub, not from the order of adding.
    hub.OnFoamCompleteEvent.AddListener({&a, &Subscriber::OnFoam});
    hub.OnControllsTurnEvent.AddListener({&a, &Subscriber::OnControls});
    hub.OnFoamComplete();
    EXPECT_THAT(journal, ElementsAre("controls on", "foam"));
    EXPECT_EQ(CountLogged(engine::LogType::Info, "Foam Complete"), 1);
}

TEST_F(GameEventsControllerTest, ClearCompleteLeavesTheControlsAlone) {
    hub.OnClearCompleteEvent.AddListener({&a, &Subscriber::OnClear});
    hub.OnControllsTurnEvent.AddListener({&a, &Subscriber::OnControls});
    hub.OnClearComplete();
    EXPECT_THAT(journal, ElementsAre("clear"));
    EXPECT_EQ(CountLogged(engine::LogType::Info, "Clear Complete"), 1);
}

// The same object and handler added twice is called twice, and one removal takes away one of them.
// The second raise therefore gives a single "foam", and no "foam once", since that handler removed
// itself during the first.
TEST_F(GameEventsControllerTest, SubscriptionsAreTheirObjectAndHandler) {
    hub.OnFoamCompleteEvent.AddListener({&a, &Subscriber::OnFoam});
    hub.OnFoamCompleteEvent.AddListener({&a, &Subscriber::OnFoam});
    hub.OnFoamCompleteEvent.AddListener({&a, &Subscriber::OnFoamOnce});
    hub.OnFoamComplete();
    EXPECT_THAT(journal, ElementsAre("foam", "foam", "foam once"));

    journal.clear();
    hub.OnFoamCompleteEvent.RemoveListener({&a, &Subscriber::OnFoam});
    hub.OnFoamComplete();
    EXPECT_THAT(journal, ElementsAre("foam"));
}

TEST_F(GameEventsControllerTest, RaisesWithoutSubscribersWriteOnlyTheTwoCompletionLines) {
    hub.NewBuildingAppear(nullptr);
    hub.TurnControls(false);
    hub.BuildingSold("1_1");
    hub.GameDataChanged();
    hub.ApplicationFocus(true);
    // Checked before the completion calls, so a line from any of the five plain raises would be
    // caught here.
    EXPECT_TRUE(logged.empty());
    hub.OnFoamComplete();
    hub.OnClearComplete();
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(GameEventsControllerTest, ArgumentsReachTheSubscribers) {
    std::string sold;
    hub.OnBuildingSoldEvent.AddListener([&](const std::string& name) { sold = name; });
    hub.BuildingSold("3_5");
    EXPECT_EQ(sold, "3_5");
}

}  // namespace
}  // namespace game
