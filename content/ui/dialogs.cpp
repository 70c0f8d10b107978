#include "content/ui/dialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/keyboard_focus.h"
#include "content/ui/ui_kit.h"
#include "engine/engine.h"
#include "engine/render/shape_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/tap_receiver.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_template.h"
#include "game/app/black_screen.h"
#include "game/localization/language_choice.h"
#include "game/localization/loc_base.h"
#include "game/ui/abstract_modal_window.h"
#include "game/ui/dialogs/entry_point_ui.h"
#include "game/ui/dialogs/need_cash_button.h"
#include "game/ui/dialogs/options_panel.h"
#include "game/ui/dialogs/options_root.h"
#include "game/ui/dialogs/rate_us_root.h"
#include "game/ui/dialogs/slider_click_switcher.h"
#include "game/ui/left_handed_mirror.h"

namespace content {

namespace {

using engine::ui::RectTransform;
namespace palette = ui::palette;

// Sizes in reference units. The corner buttons keep clear of the money display in the middle of
// the top and of the progress bar below it.
constexpr glm::vec2 kCornerMargin{30, -40};
constexpr glm::vec2 kCashButtonSize{300, 150};
constexpr glm::vec2 kTimerSize{230, 84};
constexpr glm::vec2 kOptionsButtonSize{150, 150};
// Clear of the cleaning's bar in a landscape window (1080 units tall).
constexpr glm::vec2 kOptionsPanelSize{800, 720};
// The pages' headers, between the corner arrows that turn the page.
constexpr glm::vec2 kOptionsHeaderSize{500, 120};
constexpr float kOptionsHeaderFont = 88;
constexpr glm::vec2 kAccessHeaderSize{500, 100};
constexpr float kAccessHeaderFont = 72;
constexpr glm::vec2 kPageButtonSize{110, 100};
constexpr glm::vec2 kPageButtonInset{30, 18};
constexpr glm::vec2 kCloseButtonSize{420, 110};
constexpr float kCloseButtonInset = 24;
// The rows of the options panel, from its middle.
constexpr glm::vec2 kRowLabelSize{380, 110};
constexpr float kVibrationRowY = 130;
constexpr float kAudioRowY = 15;
constexpr float kLanguageRowY = -100;
constexpr glm::vec2 kLanguageButtonSize{280, 100};
// The second page's five rows, closer together than the first's, with room for longer labels,
// between its header and the close button.
constexpr float kAccessFirstRowY = 198;
constexpr float kAccessRowStep = 92;
constexpr glm::vec2 kAccessLabelSize{470, 84};
constexpr float kAccessLabelFont = 52;
constexpr glm::vec2 kAccessSwitchSize{200, 84};
constexpr glm::vec2 kHapticsButtonSize{220, 84};  // ОБЫЧНЫЙ at seven tenths and more
constexpr glm::vec2 kSwitchSize{250, 100};
constexpr float kSwitchKnobShare = 0.84f;  // of the track's height
// A switch's word stands in the part of the track the knob leaves free, this far from the
// track's round end and from the knob's travel.
constexpr float kSwitchWordMargin = 10;
constexpr glm::vec2 kDialogPanelSize{880, 760};
constexpr glm::vec2 kStarSize{136, 136};
constexpr float kStarGap = 16;
constexpr glm::vec2 kDialogButtonSize{520, 160};
constexpr glm::vec2 kTermsPanelSize{900, 960};

constexpr glm::vec4 kUnlitStar{1, 1, 1, 0.28f};
constexpr glm::vec4 kTrackOff{0.02f, 0.08f, 0.18f, 0.7f};
constexpr glm::vec4 kEntryBackground{0.36f, 0.66f, 0.92f, 1};
// The entry screen's fader: a tenth of a second to black.
constexpr float kEntryFadeSpeed = 10;
constexpr glm::vec4 kLink{0.55f, 0.85f, 1.0f, 1};

// A white icon drawn from a signed distance (negative inside) around its centre.
template <class Distance>
std::shared_ptr<engine::Sprite> IconSprite(const char* name, Distance distance) {
    constexpr int kSide = 64;
    constexpr float kCentre = kSide / 2.0f;
    return engine::ShapeSprite(name, kSide, kSide, [distance](float x, float y) {
        return distance(x - kCentre, y - kCentre);
    });
}

// A cog: a ring with eight teeth.
std::shared_ptr<engine::Sprite> GearSprite() {
    return engine::Assets::MadeOnce<engine::Sprite>("Sprites/Gear", [] {
        return IconSprite("Gear", [](float x, float y) {
            const float r = std::hypot(x, y);
            const float angle = std::atan2(y, x);
            const float tooth = std::cos(angle * 8) > 0.3f ? 29.0f : 22.0f;
            const float outer = r - tooth;
            const float hole = 9 - r;
            return std::max(outer, hole);
        });
    });
}

// A cross of two rounded bars.
std::shared_ptr<engine::Sprite> CrossSprite() {
    return engine::Assets::MadeOnce<engine::Sprite>("Sprites/Cross", [] {
        return IconSprite("Cross", [](float x, float y) {
            auto bar = [](float along, float across) {
                const float a = std::max(std::abs(along) - 22, 0.0f);
                return std::hypot(a, across) - 6;
            };
            const float u = (x + y) * 0.7071f;
            const float v = (x - y) * 0.7071f;
            return std::min(bar(u, v), bar(v, u));
        });
    });
}

// A coin: a disc with a ring inside.
std::shared_ptr<engine::Sprite> CoinSprite() {
    return engine::Assets::MadeOnce<engine::Sprite>("Sprites/Coin", [] {
        return IconSprite("Coin", [](float x, float y) {
            const float r = std::hypot(x, y);
            const float disc = r - 30;
            const float ring = std::abs(r - 20) - 2.5f;
            return std::max(disc, -ring);
        });
    });
}

// ---- timed cash ----

void BuildTimedCash(engine::Transform* canvasRoot) {
    ui::MadeButton made = ui::AddButton("TimedCashButton", canvasRoot, {0, 1}, kCashButtonSize,
                                        kCornerMargin, "", palette::kGreen);
    RectTransform* button = static_cast<RectTransform*>(made.button->transform());
    RectTransform* coin = ui::Pinned("TimedCashCoin", button, {0, 0.5f}, {88, 88}, {22, 0});
    ui::AddImage(coin, CoinSprite(), palette::kGold);
    ui::Label("TimedCashCaption", button, {1, 0.5f}, {180, 120}, {-12, 0}, "+300", 64);

    // The countdown hangs below the button while it waits.
    RectTransform* timer = ui::Pinned("TimedCashTimer", button, {0.5f, 0}, kTimerSize, {0, -64});
    ui::AddImage(timer, ui::RoundedSprite(kTimerSize, kTimerSize.y), palette::kPanel);
    auto* timerText = ui::AddLabel(timer, "5:00", 60);

    made.button->gameObject()->AddComponent<game::LeftHandedMirror>();
    auto* cash = made.button->gameObject()->AddComponent<game::NeedCashButton>();
    cash->timerButtonText = timerText;
    made.button->onClick.AddListener({cash, &game::NeedCashButton::OnPressButton});
}

// ---- options ----

struct Switch {
    engine::ui::Slider* slider = nullptr;
    game::SliderClickSwitcher* switcher = nullptr;
};

// Shows the word of a switch's position, in the part of the track its knob leaves free, and
// hides the other word, so that no word is ever half under the knob.
class SwitchWords : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::GameObject> onWord;
    engine::Ref<engine::GameObject> offWord;

protected:
    // Before the UI lays out the frame, whatever set the value in it.
    void LateUpdate() override {
        const engine::ui::Slider* s = slider.get();
        if (!s || !onWord.get() || !offWord.get()) {
            return;
        }
        const bool on = s->value() == s->maxValue();
        onWord->SetActive(on);
        offWord->SetActive(!on);
    }
};

// A two-position switch: a rounded track with a white knob at its right end when on and its
// left end when off, reading "ON" or "OFF" beside the knob.
Switch BuildSwitch(const std::string& name, engine::Transform* parent, glm::vec2 position,
                   glm::vec2 size = kSwitchSize) {
    RectTransform* track = ui::Pinned(name, parent, {1, 0.5f}, size, position);
    ui::AddImage(track, ui::RoundedSprite(size, size.y), kTrackOff, true);
    // The knob's centre travels between the track's rounded ends.
    const float inset = size.y / 2;
    const glm::vec2 word{size.x - 2 * inset - 2 * kSwitchWordMargin, size.y};
    engine::ui::Text* on = ui::Keyed(ui::Label(name + "On", track, {0, 0.5f}, word,
                                               {kSwitchWordMargin, 0}, "ON", 44, palette::kGreen),
                                     "On");
    engine::ui::Text* off = ui::Keyed(ui::Label(name + "Off", track, {1, 0.5f}, word,
                                                {-kSwitchWordMargin, 0}, "OFF", 44, palette::kGrey),
                                      "Off");
    RectTransform* area = ui::Stretched(name + "KnobArea", track);
    area->sizeDelta = {-2 * inset, 0};
    const float knobSide = size.y * kSwitchKnobShare;
    RectTransform* knob = ui::Pinned(name + "Knob", area, {0, 0.5f}, {knobSide, knobSide});
    knob->pivot = {0.5f, 0.5f};
    ui::AddImage(knob, ui::CircleSprite(), palette::kText);

    Switch made;
    made.slider = track->gameObject()->AddComponent<engine::ui::Slider>();
    made.slider->interactable = false;  // taps flip it; it is not dragged
    made.slider->SetWholeNumbers(true);
    made.slider->handleRect = knob;
    made.switcher = track->gameObject()->AddComponent<game::SliderClickSwitcher>();
    auto* receiver = track->gameObject()->AddComponent<engine::ui::TapReceiver>();
    receiver->onTap.AddListener({made.switcher, &game::SliderClickSwitcher::OnPointerClick});
    auto* words = track->gameObject()->AddComponent<SwitchWords>();
    words->slider = made.slider;
    words->onWord = on->gameObject();
    words->offWord = off->gameObject();
    return made;
}

// The language choice: a button reading the language shown, in that language; each tap moves to
// the next language of the table.
void BuildLanguageButton(RectTransform* panel) {
    ui::MadeButton made = ui::AddButton("LanguageButton", panel, {1, 0.5f}, kLanguageButtonSize,
                                        {-60, kLanguageRowY}, "ENGLISH", palette::kBlue, 48);
    ui::Keyed(made.caption, "LanguageName");
    auto* choice = made.button->gameObject()->AddComponent<game::LanguageButton>();
    made.button->onClick.AddListener({choice, &game::LanguageButton::OnClick});
}

// A page of the options panel: the whole panel's area, with its own header.
RectTransform* BuildOptionsPage(const std::string& name, RectTransform* panel, const char* header,
                                const char* key, glm::vec2 size, float fontSize) {
    RectTransform* page = ui::Stretched(name, panel);
    ui::Keyed(ui::Label(std::string(key) + "Header", page, {0.5f, 1}, size,
                        {0, -kPageButtonInset.y}, header, fontSize, palette::kGold),
              key);
    return page;
}

// The arrow in a header's corner that shows the other page: pointing right on the first page,
// left on the second.
void BuildPageButton(const std::string& name, RectTransform* page, bool forward,
                     game::OptionsRoot* root) {
    const glm::vec2 anchor{forward ? 1.0f : 0.0f, 1};
    const glm::vec2 position{forward ? -kPageButtonInset.x : kPageButtonInset.x,
                             -kPageButtonInset.y};
    ui::MadeButton made = ui::AddButton(name, page, anchor, kPageButtonSize, position,
                                        forward ? ">" : "<", palette::kBlue, 64);
    made.button->onClick.AddListener({root, &game::OptionsRoot::OnPageClick});
}

// A row of a page: its label at the left, its control at the right.
void RowLabel(RectTransform* page, const char* label, const char* key, const std::string& name,
              float y, glm::vec2 size, float fontSize) {
    ui::Keyed(ui::Label(name + "Label", page, {0, 0.5f}, size, {60, y}, label, fontSize), key)
        ->alignment = engine::TextAlignment::MiddleLeft;
}

RectTransform* BuildFirstPage(RectTransform* panel, game::OptionsRoot* root) {
    RectTransform* page = BuildOptionsPage("OptionsPage1", panel, "OPTIONS", "Options",
                                           kOptionsHeaderSize, kOptionsHeaderFont);
    BuildPageButton("OptionsMoreButton", page, true, root);
    auto row = [&](const char* label, const char* key, const char* name, float y) {
        RowLabel(page, label, key, name, y, kRowLabelSize, 64);
        return BuildSwitch(name, page, {-60, y});
    };
    Switch vibration = row("VIBRATION", "Vibration", "VibrationSwitch", kVibrationRowY);
    Switch audio = row("SOUND", "Sound", "AudioSwitch", kAudioRowY);
    RowLabel(page, "LANGUAGE", "Language", "LanguageButton", kLanguageRowY, kRowLabelSize, 64);
    BuildLanguageButton(page);
    vibration.switcher->clickEvent.AddListener({root, &game::OptionsRoot::OnVibroChange});
    audio.switcher->clickEvent.AddListener({root, &game::OptionsRoot::OnAudioChange});
    root->container.vibrationSlider = vibration.slider;
    root->container.audioSlider = audio.slider;
    return page;
}

// The accessibility options: four switches and the haptics choice, in rows closer together.
RectTransform* BuildSecondPage(RectTransform* panel, game::OptionsRoot* root) {
    RectTransform* page = BuildOptionsPage("OptionsPage2", panel, "ACCESSIBILITY", "Accessibility",
                                           kAccessHeaderSize, kAccessHeaderFont);
    BuildPageButton("OptionsBackButton", page, false, root);
    int index = 0;
    auto rowY = [&] { return kAccessFirstRowY - static_cast<float>(index++) * kAccessRowStep; };
    auto row = [&](const char* label, const char* key, const char* name,
                   void (game::OptionsRoot::*handler)(float)) {
        const float y = rowY();
        RowLabel(page, label, key, name, y, kAccessLabelSize, kAccessLabelFont);
        Switch made = BuildSwitch(name, page, {-60, y}, kAccessSwitchSize);
        made.switcher->clickEvent.AddListener({root, handler});
        return made.slider;
    };
    auto& access = root->access;
    access.leftHandedSlider = row("LEFT-HANDED", "LeftHanded", "LeftHandedSwitch",
                                  &game::OptionsRoot::OnLeftHandedChange);
    access.colorSafeSlider = row("COLOUR-SAFE BAR", "ColorSafeBar", "ColorSafeSwitch",
                                 &game::OptionsRoot::OnColorSafeChange);
    access.reducedMotionSlider = row("REDUCED MOTION", "ReducedMotion", "ReducedMotionSwitch",
                                     &game::OptionsRoot::OnReducedMotionChange);
    access.largerTextSlider = row("LARGER TEXT", "LargerText", "LargerTextSwitch",
                                  &game::OptionsRoot::OnLargerTextChange);
    const float y = rowY();
    RowLabel(page, "HAPTICS", "Haptics", "HapticsButton", y, kAccessLabelSize, kAccessLabelFont);
    ui::MadeButton haptics = ui::AddButton("HapticsButton", page, {1, 0.5f}, kHapticsButtonSize,
                                           {-60, y}, "NORMAL", palette::kBlue, 48);
    ui::Keyed(haptics.caption, "HapticsNormal");
    access.hapticsCaption = haptics.caption->gameObject()->GetComponent<game::LocBase>();
    haptics.button->onClick.AddListener({root, &game::OptionsRoot::OnHapticsClick});
    return page;
}

// The panel on its backdrop `window`, which covers the screen.
game::OptionsPanel* BuildOptionsPanel(RectTransform* window, game::OptionsRoot* root) {
    ui::AddBackdrop(window);
    RectTransform* panel =
        ui::Pinned("OptionsPanelBody", window, {0.5f, 0.5f}, kOptionsPanelSize, {0, 10});
    ui::AddWindowPanel(panel);

    root->access.firstPage = BuildFirstPage(panel, root)->gameObject();
    RectTransform* second = BuildSecondPage(panel, root);
    root->access.secondPage = second->gameObject();
    second->gameObject()->SetActive(false);

    ui::MadeButton close = ui::AddButton("OptionsCloseButton", panel, {0.5f, 0}, kCloseButtonSize,
                                         {0, kCloseButtonInset}, "OK", palette::kGreen, 72);
    ui::Keyed(close.caption, "Ok");
    close.button->onClick.AddListener({root, &game::OptionsRoot::OnCloseButtonClick});

    auto* optionsPanel = window->gameObject()->AddComponent<game::OptionsPanel>();
    window->gameObject()->SetActive(false);
    return optionsPanel;
}

void BuildOptions(engine::Transform* canvasRoot) {
    // The panel's backdrop is made before the button, so that the button, which closes the panel
    // too, stays bright above it.
    RectTransform* window = ui::Stretched("OptionsPanel", canvasRoot);
    const glm::vec2 margin{-kCornerMargin.x, kCornerMargin.y};
    ui::MadeButton made = ui::AddButton("OptionsButton", canvasRoot, {1, 1}, kOptionsButtonSize,
                                        margin, "", palette::kBlue);
    made.button->gameObject()->AddComponent<game::LeftHandedMirror>();
    auto* root = made.button->gameObject()->AddComponent<game::OptionsRoot>();
    RectTransform* button = static_cast<RectTransform*>(made.button->transform());
    root->container.normalIcon = ui::AddImage(
        ui::Pinned("OptionsIcon", button, {0.5f, 0.5f}, {104, 104}), GearSprite(), palette::kText);
    RectTransform* closeIcon = ui::Pinned("OptionsCloseIcon", button, {0.5f, 0.5f}, {92, 92});
    root->container.activatedIcon = ui::AddImage(closeIcon, CrossSprite(), palette::kText);
    closeIcon->gameObject()->SetActive(false);
    made.button->onClick.AddListener({root, &game::OptionsRoot::OnButtonClick});
    root->container.optionsPanel = BuildOptionsPanel(window, root);
}

// ---- rating dialog ----

game::SimpleModalWindow* BuildModalWindow(const std::string& name, engine::Transform* parent,
                                          RectTransform*& panel) {
    RectTransform* rect = ui::Stretched(name, parent);
    ui::AddBackdrop(rect);
    auto* window = rect->gameObject()->AddComponent<game::SimpleModalWindow>();
    panel = ui::Pinned(name + "Panel", rect, {0.5f, 0.5f}, kDialogPanelSize);
    ui::AddWindowPanel(panel);
    return window;
}

void BuildRateUs(engine::GameObject& root) {
    root.name = "RateUsDialog";
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->Stretch();
    auto* layer = root.AddComponent<engine::ui::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kDialogSortingOrder;
    auto* dialog = root.AddComponent<game::RateUsRoot>();
    dialog->normalColor = kUnlitStar;
    dialog->highLightedColor = palette::kGold;

    RectTransform* panel = nullptr;
    dialog->firstWindow = BuildModalWindow("RateStarsWindow", rect, panel);
    ui::Keyed(ui::Label("RateHeader", panel, {0.5f, 1}, {820, 190}, {0, -30}, "ENJOYING SUDSVILLE?",
                        80, palette::kGold),
              "RateHeader");
    ui::Keyed(ui::Label("RateContent", panel, {0.5f, 1}, {800, 140}, {0, -235},
                        "TAP A STAR TO RATE THE GAME", 56),
              "RateContent");
    const float rowWidth = 5 * kStarSize.x + 4 * kStarGap;
    RectTransform* stars =
        ui::Pinned("RateStars", panel, {0.5f, 0.5f}, {rowWidth, kStarSize.y}, {0, -75});
    dialog->startsRoot = stars;
    for (int i = 0; i < 5; ++i) {
        RectTransform* star =
            ui::Pinned("RateStar" + std::to_string(i + 1), stars, {0, 0.5f}, kStarSize,
                       {static_cast<float>(i) * (kStarSize.x + kStarGap), 0});
        ui::AddImage(star, ui::StarSprite(), kUnlitStar, true);
        star->gameObject()->AddComponent<engine::ui::TapReceiver>()->onTap.AddListener(
            {dialog, &game::RateUsRoot::OnStarPressed});
    }
    ui::MadeButton close = ui::AddButton("RateCloseButton", panel, {0.5f, 0}, kDialogButtonSize,
                                         {0, 50}, "NOT NOW", palette::kGrey, 72);
    ui::Keyed(close.caption, "NotNow");
    close.button->onClick.AddListener({dialog, &game::RateUsRoot::OnClosePressed});

    dialog->secondWindow = BuildModalWindow("RateThanksWindow", rect, panel);
    ui::Keyed(ui::Label("RateThanksHeader", panel, {0.5f, 1}, {820, 140}, {0, -60}, "THANK YOU!",
                        96, palette::kGold),
              "ThankYou");
    ui::Keyed(ui::Label("RateThanksContent", panel, {0.5f, 0.5f}, {780, 260}, {0, 40},
                        "YOUR RATING HELPS US MAKE THE GAME BETTER", 60),
              "RateThanks");
    ui::MadeButton thanks = ui::AddButton("RateThanksButton", panel, {0.5f, 0}, kDialogButtonSize,
                                          {0, 50}, "OK", palette::kGreen, 80);
    ui::Keyed(thanks.caption, "Ok");
    thanks.button->onClick.AddListener({dialog, &game::RateUsRoot::OnThankButtonPressed});
    dialog->secondWindow->gameObject()->SetActive(false);
}

}  // namespace

std::shared_ptr<engine::ObjectTemplate> RateUsTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/RateUsDialog", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("RateUsDialog", BuildRateUs));
    });
}

void BuildHud(engine::Transform* canvasRoot) {
    BuildTimedCash(canvasRoot);
    BuildOptions(canvasRoot);
}

void BuildEntryScreen() {
    engine::GameObject* canvasObject = engine::GameObject::CreateWith<RectTransform>("EntryCanvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    auto* canvas = static_cast<RectTransform*>(canvasObject->transform());
    RectTransform* background = ui::Stretched("EntryBackground", canvas);
    engine::ui::Image* backgroundImage = ui::AddImage(background, nullptr, kEntryBackground);

    RectTransform* panel = ui::Pinned("TermsPanel", canvas, {0.5f, 0.5f}, kTermsPanelSize);
    auto* panelImage = ui::AddPanel(panel, palette::kPanel, 64);
    ui::Keyed(ui::Label("TermsTitle", panel, {0.5f, 1}, {840, 150}, {0, -50},
                        "WELCOME TO SUDSVILLE", 80, palette::kGold),
              "Welcome");
    ui::Keyed(ui::Label("TermsText", panel, {0.5f, 1}, {800, 360}, {0, -220},
                        "BEFORE YOU START WASHING, PLEASE READ AND ACCEPT OUR TERMS OF USE.", 60),
              "TermsText");
    ui::MadeButton link = ui::AddButton("TermsLink", panel, {0.5f, 0}, {640, 110}, {0, 250},
                                        "TERMS OF USE", {0, 0, 0, 0}, 60);
    link.caption->color = kLink;
    ui::Keyed(link.caption, "TermsOfUse");
    ui::MadeButton accept = ui::AddButton("TermsAcceptButton", panel, {0.5f, 0}, {640, 170},
                                          {0, 60}, "ACCEPT", palette::kGreen, 84);
    ui::Keyed(accept.caption, "Accept");

    auto* entry = engine::GameObject::Create("EntryScreen")->AddComponent<game::EntryPointUI>();
    entry->content = panelImage;
    entry->background = backgroundImage;
    link.button->onClick.AddListener({entry, &game::EntryPointUI::OnTermsClick});
    accept.button->onClick.AddListener({entry, &game::EntryPointUI::OnAcceptButton});
    BuildKeyboardFocus(canvas);
    // Only a dip to black: the game scene fades itself in from black once its building is there,
    // so the accepted terms leave quickly and the washing starts the sooner.
    game::BuildBlackScreen(canvas)->changeSpeed = kEntryFadeSpeed;
}

}  // namespace content
