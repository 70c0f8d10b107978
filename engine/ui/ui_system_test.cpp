/*
 * Drives the event system through queued input and whole frames, then looks at which handlers ran.
 * The fixture's buttons append their names to `clicks`, so one vector shows both who was clicked
 * and in what order. Input pushed into the engine has no effect until the next frame runs, so a
 * press and a release fall in separate frames only when a frame is run between them. The last test
 * reads the draw list instead of the clicks.
 */
#include "engine/ui/ui_system.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/tap_receiver.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "tests/support/ui_test_scene.h"

namespace engine::ui {
namespace {

using testing::UiTestScene;

// The default scene is 1080x1920 pixels with one unit to a pixel, so sizes in units can be added
// directly to `centre`.
class EventSystemTest : public ::testing::Test {
protected:
    // A button with an image, `size` units big, centred at `position` from the screen centre.
    Button* MakeButton(const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0}) {
        Image* image = scene.ImageBox(name, nullptr, {0.5f, 0.5f}, size, position);
        Button* button = image->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    UiTestScene scene;
    std::vector<std::string> clicks;
    const glm::vec2 centre{540, 960};
};

TEST_F(EventSystemTest, TopMostInputElementWinsAndOthersPassTapsThrough) {
    MakeButton("Back", {600, 600});
    MakeButton("Front", {200, 200});  // later sibling: drawn above
    Image* glass = scene.ImageBox("Glass", nullptr, {0.5f, 0.5f}, {600, 600});
    glass->raycastTarget = false;  // drawn on top, but lets taps through
    // The label's raycastTarget is left at its default, so this also checks that a text does not
    // take taps unless told to.
    Text* label =
        scene.Box("Label", nullptr, {0.5f, 0.5f}, {600, 600})->gameObject()->AddComponent<Text>();
    label->SetText("over everything");

    // Front reaches 100 pixels from the centre and Back 300, so an offset of 250 hits only Back
    // and 400 misses both. The miss adds no entry to `clicks`.
    scene.Tap(centre);
    scene.Tap(centre + glm::vec2(250, 0));  // outside Front, inside Back
    scene.Tap(centre + glm::vec2(400, 0));  // outside both
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

// The curtain has no receiver on it, so a tap that hits it ends there: the search for a receiver
// goes up through the parents, never to elements drawn below. Once the curtain stops taking input,
// the same tap reaches Play.
TEST_F(EventSystemTest, AnOverlayCanvasBlocksWhatIsBelowWhateverTheHierarchy) {
    // The overlay comes first among the siblings but draws in a higher layer.
    GameObject* overlay = GameObject::CreateWith<RectTransform>("Overlay", scene.root);
    static_cast<RectTransform*>(overlay->transform())->Stretch();
    auto* layer = overlay->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = 100;
    Image* curtain = overlay->AddComponent<Image>();
    curtain->color = {0, 0, 0, 0};  // invisible, yet it takes the taps
    MakeButton("Play", {300, 300});

    scene.Tap(centre);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(IsPointerOverUi(centre));

    curtain->raycastTarget = false;
    scene.Tap(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

// Left covers x 140 to 340 and Right 740 to 940, so moving between them really leaves the button.
// Only the receivers at press and at release are compared; where the pointer went in between does
// not matter.
TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameElement) {
    MakeButton("Left", {200, 200}, {-300, 0});
    MakeButton("Right", {200, 200}, {300, 0});
    const glm::vec2 left = centre + glm::vec2(-300, 0);
    const glm::vec2 right = centre + glm::vec2(300, 0);
    InputState& input = scene.engine.input;

    input.PushPrimaryDown(left);
    scene.Frame();
    input.PushPrimaryUp(right);  // slid off onto another button
    scene.Frame();
    EXPECT_TRUE(clicks.empty());

    input.PushPrimaryDown(left);
    scene.Frame();
    input.PushPrimaryMove(right);
    scene.Frame();
    input.PushPrimaryMove(left);  // and back again before letting go
    scene.Frame();
    input.PushPrimaryUp(left);
    scene.Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});

    // Down and up arrive together with nothing held afterwards, so the press is handled first and
    // the release completes it in the same phase.
    input.PushPrimaryDown(right);  // press and release queued for the same frame
    input.PushPrimaryUp(right);
    scene.Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Right"}));
}

TEST_F(EventSystemTest, ClickRunsInTheUiPhaseOfTheReleaseFrame) {
    MakeButton("Play", {300, 300});
    scene.engine.input.PushPrimaryDown(centre);
    scene.Frame();
    EXPECT_TRUE(clicks.empty());
    // Read before the frame runs, hence the one added: the count goes up during the step in which
    // the release is delivered.
    const int64_t releaseFrame = scene.engine.time.frameCount + 1;
    int64_t clickFrame = 0;
    FindObjectOfType<Button>()->onClick.AddListener(
        [&] { clickFrame = scene.engine.time.frameCount; });
    scene.engine.input.PushPrimaryUp(centre);
    scene.Frame();
    EXPECT_EQ(clickFrame, releaseFrame);
}

TEST_F(EventSystemTest, HandlersRunInOrderOfAdding) {
    // MakeButton has already added the listener that records the name, so "Play" has to come
    // first.
    Button* button = MakeButton("Play", {300, 300});
    button->onClick.AddListener([this] { clicks.push_back("second"); });
    button->onClick.AddListener([this] { clicks.push_back("third"); });
    scene.Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "second", "third"}));
}

// Two different ways to switch a button off. Not interactable, it remains the receiver but its
// click does nothing. With the component disabled it is no receiver at all, yet its image still
// takes the hit, and Below is a sibling rather than a parent, so it gets nothing.
TEST_F(EventSystemTest, DisabledButtonDoesNothingButStillCoversWhatIsBelow) {
    MakeButton("Below", {600, 600});
    Button* button = MakeButton("Disabled", {300, 300});
    button->interactable = false;
    scene.Tap(centre);
    EXPECT_TRUE(clicks.empty());
    // Tints are applied in the UI phase, so a frame has to run before the colour is read.
    scene.Frame();
    EXPECT_EQ(button->targetGraphic->tint(), button->colors.disabledColor);

    button->interactable = true;
    button->SetEnabled(false);  // a switched-off component does not click either
    scene.Tap(centre);
    EXPECT_TRUE(clicks.empty());

    button->SetEnabled(true);
    scene.Tap(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Disabled"});
}

TEST_F(EventSystemTest, PressedTintShowsOnlyWhileHeldOverTheButton) {
    Button* button = MakeButton("Play", {300, 300});
    scene.engine.input.PushPrimaryDown(centre);
    scene.Frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->targetGraphic->tint(), button->colors.pressedColor);
    // The button covers x 390 to 690, so (10, 10) is well outside. The press itself is still
    // remembered; only the pressed look goes.
    scene.engine.input.PushPrimaryMove({10, 10});
    scene.Frame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->targetGraphic->tint(), button->colors.normalColor);
    scene.engine.input.PushPrimaryUp({10, 10});
    scene.Frame();
}

// The row is 500 wide around x = 540, so it starts at 290 and each star takes 100 pixels: Star1
// has 290 to 390 and Star3 490 to 590. The taps at 540 and 300 land in those two. The handler must
// see the star as `pointerPress`, not the picture that was hit.
TEST_F(EventSystemTest, TapReceiverGetsTheObjectThatReceivedThePress) {
    RectTransform* stars = scene.Box("Stars", nullptr, {0.5f, 0.5f}, {500, 100});
    std::vector<std::string> pressed;
    for (int i = 0; i < 5; ++i) {
        RectTransform* star = scene.Box("Star" + std::to_string(i + 1), stars, {0, 0.5f},
                                        {100, 100}, {static_cast<float>(i) * 100, 0});
        auto* receiver = star->gameObject()->AddComponent<TapReceiver>();
        receiver->onTap.AddListener([&pressed](const PointerEventData& data) {
            pressed.push_back(data.pointerPress->name);
        });
        // The picture is a child: the press bubbles up to the star.
        RectTransform* picture = scene.Box("Picture", star, {0.5f, 0.5f}, {100, 100});
        picture->gameObject()->AddComponent<Image>();
    }
    scene.Tap({540 - 250 + 250, 960});  // the third star's middle
    scene.Tap({540 - 250 + 10, 960});   // the first star
    EXPECT_EQ(pressed, (std::vector<std::string>{"Star3", "Star1"}));
}

TEST_F(EventSystemTest, TouchAloneDrivesThePointer) {
    MakeButton("Play", {300, 300});
    scene.engine.input.PushTouch(0, TouchPhase::Began, centre);
    scene.Frame();
    scene.engine.input.PushTouch(0, TouchPhase::Ended, centre);
    scene.Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    // A touch the system cancels (a call comes in) is no tap.
    scene.engine.input.PushTouch(0, TouchPhase::Began, centre);
    scene.Frame();
    // A cancelled touch counts as a release, so the press is forgotten, but no handler runs and
    // the count stays at one.
    scene.engine.input.PushTouch(0, TouchPhase::Canceled, centre);
    scene.Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

// At half scale the 1080x1920 image fills the 540x960 screen, the bar's height of 100 becomes 50,
// from 910 to 960, and the font size of 60 becomes 30. Five graphics give three items, because the
// fully transparent image and the text without content produce none.
TEST(UiDrawListTest, VisibleGraphicsBackToFrontInScreenPixels) {
    UiTestScene scene({540, 960});
    Image* back = scene.ImageBox("Back", nullptr, {0.5f, 0.5f}, {1080, 1920});
    back->color = {0, 0, 1, 1};
    Image* bar = scene.ImageBox("Bar", nullptr, {0, 1}, {400, 100});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 1.7f;  // drawn full, never more
    Text* label = scene.Box("Label", bar->transform(), {0.5f, 0.5f}, {400, 100})
                      ->gameObject()
                      ->AddComponent<Text>();
    label->SetText("1.2K");
    label->fontSize = 60;
    Image* gone = scene.ImageBox("Gone", nullptr, {0.5f, 0.5f}, {10, 10});
    gone->color.a = 0;
    Text* empty =
        scene.Box("Empty", nullptr, {0.5f, 0.5f}, {10, 10})->gameObject()->AddComponent<Text>();
    (void)empty;
    scene.Frame();

    const std::vector<UiDrawItem>& items = scene.engine.Service<UiDrawList>().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(items[0].max, glm::vec2(540, 960));
    EXPECT_EQ(items[1].fillAmount, 1.0f);
    EXPECT_EQ(items[1].min, glm::vec2(0, 910));  // 100 units at half scale, at the top
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "1.2K");
    EXPECT_FLOAT_EQ(items[2].fontSize, 30);

    // Refilled, not appended to, every frame.
    bar->gameObject()->SetActive(false);
    scene.Frame();
    EXPECT_EQ(scene.engine.Service<UiDrawList>().items.size(), 1u);
}

}  // namespace
}  // namespace engine::ui
