/*
 * Exercises the switchboard and the modal windows through simulated frames, seconds and taps.
 * Small templates built in code stand in for the game's screens, and a fixture puts them into a
 * switchboard before the first frame, because the check for missing templates runs at start. The
 * later tests follow a window through its life: shown, closed by its button, then destroyed or,
 * for the reused kind, hidden and shown again. Their waits bracket the closing delay from both
 * sides.
 */
#include "game/ui/ui_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_template.h"
#include "game/app/root/initializer.h"
#include "game/ui/abstract_modal_window.h"
#include "tests/support/ui_flow_test_support.h"

namespace game {
namespace {

using engine::ui::RectTransform;

// Templates as small as the switchboard needs: a named root, for the modal windows a full-screen
// image, an animator, the two labels and a close button "Close".
std::shared_ptr<engine::ObjectTemplate> Plain(const std::string& name) {
    // The builder captures the name by copy, so it holds its own string after this function has
    // returned.
    return std::make_shared<engine::ObjectTemplate>(
        engine::ui::MakeUiTemplate(name, [name](engine::GameObject& root) { root.name = name; }));
}

// Works for a window class with headerTXT, contentTXT and CloseButtonPressed. It serves both as a
// template's builder and, in SimpleWindowTest, directly on an object already on the canvas.
template <class Window>
void BuildWindow(engine::GameObject& root) {
    root.name = "Window";
    static_cast<RectTransform*>(root.transform())->Stretch();
    root.AddComponent<engine::ui::Image>();
    root.AddComponent<engine::ui::Animator>();
    auto* window = root.AddComponent<Window>();
    window->headerTXT = engine::GameObject::CreateWith<RectTransform>("Header", root.transform())
                            ->AddComponent<engine::ui::Text>();
    window->contentTXT = engine::GameObject::CreateWith<RectTransform>("Content", root.transform())
                             ->AddComponent<engine::ui::Text>();
    engine::GameObject* close =
        engine::GameObject::CreateWith<RectTransform>("Close", root.transform());
    static_cast<RectTransform*>(close->transform())->Pin({0.5f, 0.2f}, {300, 150});
    close->AddComponent<engine::ui::Image>();
    // The listener is bound to this very window, which is what lets two open copies be closed
    // independently.
    close->AddComponent<engine::ui::Button>()->onClick.AddListener(
        {window, &Window::CloseButtonPressed});
}

class SwitchboardTest : public testing::UiFlowTest {
protected:
    // Call it before the first frame: Start looks at the templates then, and one set later would
    // already have been reported missing.
    UIController& MakeComplete() {
        UIController& ui = MakeSwitchboard();
        ui.uIResources.offerRootDialogue = Plain("Offers");
        ui.uIResources.buildingsSelector = Plain("Map");
        ui.uIResources.getCashModalWindow = std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("Info", BuildWindow<GetTimedCashModalWindow>));
        ui.uIResources.rateUsWindow = Plain("Rate");
        ui.uIResources.campaignEnding = Plain("Ending");
        return ui;
    }
    // Dereferences without a check, so the component's object must carry an Animator, as those
    // made by BuildWindow do.
    static engine::ui::Animator& AnimatorOf(const engine::Component* c) {
        return *c->GetComponent<engine::ui::Animator>();
    }
};

TEST_F(SwitchboardTest, ReportsMissingTemplatesOnceAtStartAndStillOpensThoseItHas) {
    UIController& ui = MakeSwitchboard();
    ui.uIResources.buildingsSelector = Plain("Map");
    // Several frames pass so that the count of 1 below shows the report comes once, not once a
    // frame.
    Frames(3);
    EXPECT_EQ(Logged("Not all resources in UI arnt initialized"), 1);
    EXPECT_NE(ui.ShowSelector(), nullptr);
    EXPECT_EQ(ui.ShowBuyDialogue(), nullptr);
}

TEST_F(SwitchboardTest, ACompleteSwitchboardStartsQuietly) {
    MakeComplete();
    Frames(3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SwitchboardTest, EveryRequestMakesAFreshChildAndTheMapLogsSelectorEachTime) {
    UIController& ui = MakeComplete();
    Frame();
    engine::GameObject* first = ui.ShowSelector();
    engine::GameObject* second = ui.ShowSelector();
    engine::GameObject* offers = ui.ShowBuyDialogue();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    for (engine::GameObject* made : {first, second, offers}) {
        EXPECT_EQ(made->transform()->parent(), ui.transform());
    }
    // Two of the three requests were for the map; opening the offers adds no such line.
    EXPECT_EQ(Logged("Selector"), 2);
}

TEST_F(SwitchboardTest, TheInitializerFindsTheSwitchboardBelowTheCanvasRoot) {
    UIController& ui = MakeComplete();
    // A second root made by hand, as the scene's start makes it: its initializer fills the record.
    engine::Destroy(root->gameObject());
    // Lets the destruction of the first root take effect before a second Main is made.
    Frame();
    engine::GameObject* object = engine::GameObject::Create("Main2");
    // Kept inactive while it is put together, so that main->initializer is already set when the
    // object is activated.
    object->SetActive(false);
    auto* main = object->AddComponent<Main>();
    main->initializer = object->AddComponent<Initializer>();
    object->SetActive(true);
    ASSERT_NE(Main::instance(), nullptr);
    EXPECT_EQ(Main::instance()->components->uiContoller.get(), &ui);
}

TEST_F(SwitchboardTest, TheInformationWindowShowsItsTextsAndGoesOnClose) {
    UIController& ui = MakeComplete();
    Frame();
    AbstractModalWindow* window = ui.InfoModalWindowShow("GREAT!", "YOU HAVE EARNED\n50");
    ASSERT_NE(window, nullptr);
    auto* info = dynamic_cast<GetTimedCashModalWindow*>(window);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->headerTXT->text(), "GREAT!");
    EXPECT_EQ(info->contentTXT->text(), "YOU HAVE EARNED\n50");
    EXPECT_EQ(AnimatorOf(window).currentState(), "UIAppear");
    Frames(30);

    // Held as a Ref because the test goes on asking about the object after it is destroyed; get()
    // then gives null.
    engine::Ref<engine::GameObject> object = window->gameObject();
    ASSERT_TRUE(TapUi("Close"));
    EXPECT_TRUE(window->closingStatus);
    EXPECT_EQ(AnimatorOf(window).currentState(), "ZoomOut");
    // A second press while it zooms out starts nothing new.
    const float zoomTime = AnimatorOf(window).stateTime();
    ASSERT_TRUE(TapUi("Close"));
    // The state's time has gone on growing past zoomTime; had the second press restarted the
    // animation, it would have fallen back towards zero.
    EXPECT_GT(AnimatorOf(window).stateTime(), zoomTime);
    // The window must outlast these 0.6 seconds and be gone 0.3 seconds later, so the end step is
    // tied to the closing delay and destroys the object rather than hiding it.
    Seconds(0.6);
    EXPECT_NE(object.get(), nullptr);
    Seconds(0.3);
    EXPECT_EQ(object.get(), nullptr);
}

TEST_F(SwitchboardTest, TwoRewardsOpenTwoWindowsEachClosedByItsOwnButton) {
    UIController& ui = MakeComplete();
    Frame();
    engine::Ref<AbstractModalWindow> first = ui.InfoModalWindowShow("GREAT!", "one");
    engine::Ref<AbstractModalWindow> second = ui.InfoModalWindowShow("GREAT!", "two");
    Frames(30);
    ASSERT_TRUE(TapUi("Close"));  // the top one
    EXPECT_TRUE(second->closingStatus);
    EXPECT_FALSE(first->closingStatus);
    // Long enough for the closed window to be destroyed, so that the next tap on "Close" finds the
    // button of the one left.
    Seconds(1);
    EXPECT_EQ(second.get(), nullptr);
    ASSERT_TRUE(TapUi("Close"));
    EXPECT_TRUE(first->closingStatus);
    Seconds(1);
    EXPECT_EQ(first.get(), nullptr);
}

TEST_F(SwitchboardTest, DeactivatingAClosingWindowStopsItsEndStep) {
    UIController& ui = MakeComplete();
    Frame();
    engine::Ref<AbstractModalWindow> window = ui.InfoModalWindowShow("A", "B");
    window->Close();
    window->gameObject()->SetActive(false);
    // Well past the time in which a closing window goes in the test above, so a surviving object
    // means the pending end step was dropped with the deactivation.
    Seconds(1.5);
    EXPECT_NE(window.get(), nullptr);
}

// A reused window on the canvas, built as its template would be.
class SimpleWindowTest : public testing::UiFlowTest {
protected:
    // The base fixture is constructed first, so canvasRoot can be used here. The window is built
    // straight onto the canvas, with no template and no switchboard.
    SimpleWindowTest() {
        engine::GameObject* object =
            engine::GameObject::CreateWith<RectTransform>("Window", canvasRoot);
        BuildWindow<SimpleModalWindow>(*object);
        window = object->GetComponent<SimpleModalWindow>();
        Seconds(0.5);  // zoomed in
    }
    SimpleModalWindow* window = nullptr;
};

TEST_F(SimpleWindowTest, ClosedItHidesAfterASpellAndShownAgainItTakesNewTexts) {
    ASSERT_TRUE(TapUi("Close"));
    EXPECT_TRUE(window->closingStatus);
    // The window is still active after 0.5 seconds and inactive after 0.7. It is hidden and not
    // destroyed, which is why the plain pointer stays usable for the second Show.
    Seconds(0.5);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(window->gameObject()->activeSelf());

    window->Show("Thanks", "See you");
    EXPECT_FALSE(window->closingStatus);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_EQ(window->headerTXT->text(), "Thanks");
    EXPECT_EQ(window->contentTXT->text(), "See you");
    EXPECT_EQ(window->GetComponent<engine::ui::Animator>()->currentState(), "UIAppear");
}

TEST_F(SimpleWindowTest, ShownAgainWhileClosingItStaysAndMissingLabelsAreFine) {
    window->headerTXT = nullptr;
    window->Close();
    // Short of the closing delay, so the hide is still pending when Show is called.
    Seconds(0.2);
    window->Show("Header", "Only the message");
    EXPECT_EQ(window->contentTXT->text(), "Only the message");
    // The hide asked for by Close would have fallen due within this second; the window staying
    // active shows that Show called it off.
    Seconds(1);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_EQ(window->GetComponent<engine::ui::Animator>()->currentState(), "UIAppear");
}

}  // namespace
}  // namespace game
