/*
 * Builds the advert's UI once, when the component wakes, and from then on only switches parts on
 * and off and refills them. The network passes an AdView to Show, which brings the banner and the
 * full-screen advert into line with it. In the other direction, the buttons call the network's tap
 * handlers, and Update gives the network its Tick each frame. Positions and sizes are in canvas
 * units, and only the full-screen card and its picture are measured again while an advert is up.
 */
#include "packages/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "packages/ads/ad_creatives.h"
#include "packages/ads/ad_network.h"

namespace ads {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

constexpr glm::vec4 kBackdrop{0.03f, 0.04f, 0.10f, 0.94f};
constexpr glm::vec4 kCloseColor{1, 1, 1, 0.95f};
constexpr glm::vec4 kCloseInk{0.1f, 0.12f, 0.2f, 1};
constexpr glm::vec4 kOutline{0, 0, 0, 0.55f};
// Reference units: the close button, the space the top row keeps left and right of the timer,
// and the card's margins.
constexpr float kCloseWidth = 400;
// The 40-unit margin plus the 160-unit label that says what this is.
constexpr float kTopLeft = 200;
// The close button's 400 units, its 40-unit margin and a gap of 20, so 460 in all.
constexpr float kTopRight = kCloseWidth + 60;
// The top row ends 150 units down (a margin of 40 and a height of 110), which leaves 40 clear
// above the card.
constexpr float kCardTop = 190;
constexpr float kCardBottom = 50;
constexpr float kCardMaxWidth = 1000;

// Rounds up, so 2.1 s reads "3" and "0" appears only when no time is left; negative times count as
// zero.
std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds))));
}

// The cast holds because the object is created with a RectTransform as its transform.
RectTransform* Child(const char* name, engine::Transform* parent) {
    return static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

// Fills a share of the parent given as fractions: with a zero sizeDelta the rect is exactly the
// box between its anchors. {0.04, 0.80} to {0.96, 0.97} takes 92% of the width and 17% of the
// height, and follows the parent when that is resized.
RectTransform* Stretched(const char* name, engine::Transform* parent, glm::vec2 min,
                         glm::vec2 max) {
    RectTransform* rect = Child(name, parent);
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->sizeDelta = {0, 0};
    return rect;
}

RectTransform* Pinned(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position = glm::vec2(0)) {
    RectTransform* rect = Child(name, parent);
    rect->Pin(anchor, size, position);
    return rect;
}

// Pictures that are mere decoration pass false for takesInput, so a pointer ray goes on to
// whatever lies behind them.
engine::ui::Image* AddImage(RectTransform* rect, glm::vec4 color, bool takesInput,
                            std::shared_ptr<engine::Sprite> sprite = nullptr) {
    auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
    image->color = color;
    image->raycastTarget = takesInput;
    image->sprite = std::move(sprite);
    return image;
}

engine::ui::Text* AddText(RectTransform* rect, float size, glm::vec4 color, bool outline = true) {
    auto* text = rect->gameObject()->AddComponent<engine::ui::Text>();
    text->fontSize = size;
    text->color = color;
    if (outline) {
        text->outlineColor = kOutline;
    }
    return text;
}

}  // namespace

// Show and its helpers use the objects made here without checking them, so nothing may be shown
// before this has run.
void AdOverlay::Awake() {
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("AdvertCanvas", transform());
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* canvasRect = static_cast<RectTransform*>(canvasObject->transform());
    BuildBanner(canvasRect);
    // After the banner: a full-screen advert covers it.
    BuildFullScreen(canvasRect);
}

// Everything hangs below one root object, so a single SetActive shows or hides the whole advert.
// Later siblings draw over earlier ones, which puts the top row above the card.
void AdOverlay::BuildFullScreen(RectTransform* canvas) {
    RectTransform* root = Stretched("Advert", canvas, {0, 0}, {1, 1});
    fullScreen_ = root->gameObject();
    // The backdrop takes every pointer input: nothing reaches the game through the advert.
    AddImage(root, kBackdrop, true);

    // Sized to the screen in Fit, every frame.
    RectTransform* card = Pinned("AdvertCard", root, {0.5f, 0.5f}, {900, 1400});
    card_ = AddImage(card, glm::vec4(1), true);
    title_ =
        AddText(Stretched("AdvertTitle", card, {0.04f, 0.80f}, {0.96f, 0.97f}), 120, glm::vec4(1));
    picture_ =
        AddImage(Pinned("AdvertPicture", card, {0.5f, 0.56f}, {360, 360}), glm::vec4(1), false);
    tagline_ = AddText(Stretched("AdvertTagline", card, {0.05f, 0.20f}, {0.95f, 0.30f}), 56,
                       glm::vec4(1), false);
    RectTransform* action = Pinned(AdNetwork::kActionButtonName, card, {0.5f, 0.03f}, {620, 130});
    // With the pivot on its lower edge, the button stands on a point 3% up the card, however tall
    // Fit makes the card.
    action->pivot = {0.5f, 0};
    // The sprite is made at half the button's 620 by 130 units, as the other rounded shapes here
    // are.
    action_ = AddImage(action, glm::vec4(1), true, RoundedSprite(310, 65, 32));
    // The listener looks the network up when tapped and captures nothing, so it holds no pointer
    // to this overlay.
    action->gameObject()->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [] { AdNetwork::Instance().OnActionTapped(); });
    actionLabel_ =
        AddText(Stretched("AdvertActionLabel", action, {0, 0}, {1, 1}), 64, glm::vec4(1));

    // The top row: what this is on the left, the close button on the right, the timer between.
    kindLabel_ = AddText(Pinned("AdvertKind", root, {0, 1}, {160, 110}, {40, -40}), 44,
                         glm::vec4(1, 1, 1, 0.8f), false);
    kindLabel_->alignment = engine::TextAlignment::MiddleLeft;
    RectTransform* timer = Child("AdvertTimer", root);
    timer->anchorMin = {0, 1};
    timer->anchorMax = {1, 1};
    timer->pivot = {0.5f, 1};
    // Stretched across the top, the line loses 200 + 460 = 660 units of width and its centre moves
    // by (200 - 460) / 2 = -130. On a canvas 1080 wide it is 420 wide and runs from 200 to 620,
    // clear of the label and the close button.
    timer->sizeDelta = {-(kTopLeft + kTopRight), 110};
    timer->anchoredPosition = {(kTopLeft - kTopRight) / 2, -40};
    timer_ = AddText(timer, 44, glm::vec4(1));

    RectTransform* close =
        Pinned(AdNetwork::kCloseButtonName, root, {1, 1}, {kCloseWidth, 110}, {-40, -40});
    AddImage(close, kCloseColor, true, RoundedSprite(200, 55, 27));
    close_ = close->gameObject()->AddComponent<engine::ui::Button>();
    close_->onClick.AddListener([] { AdNetwork::Instance().OnCloseTapped(); });
    closeLabel_ =
        AddText(Stretched("AdvertCloseLabel", close, {0, 0}, {1, 1}), 38, kCloseInk, false);
    fullScreen_->SetActive(false);
}

// The strip spans the full width and starts at the bottom edge; ShowBanner moves it to the edge
// the view asks for.
void AdOverlay::BuildBanner(RectTransform* canvas) {
    RectTransform* strip = Child("AdvertBanner", canvas);
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    strip->pivot = {0.5f, 0};
    strip->sizeDelta = {0, kBannerHeight};
    banner_ = strip->gameObject();
    // Taps on the banner go to the banner, not to the spray behind it.
    bannerStrip_ = AddImage(strip, glm::vec4(0, 0, 0, 1), true);
    // Leaves 3 units of the strip's background above and below the card. The card takes no input
    // itself, since the strip behind it already catches the taps.
    RectTransform* card = Pinned("AdvertBannerCard", strip, {0.5f, 0.5f}, {640, kBannerHeight - 6});
    bannerCard_ = AddImage(card, glm::vec4(1), false, RoundedSprite(320, 22, 8));
    bannerPicture_ = AddImage(Pinned("AdvertBannerPicture", card, {0, 0.5f}, {40, 40}, {8, 0}),
                              glm::vec4(1), false);
    bannerTitle_ = AddText(Stretched("AdvertBannerTitle", card, {0.1f, 0}, {0.7f, 1}), 30,
                           glm::vec4(1), false);
    bannerTitle_->alignment = engine::TextAlignment::MiddleLeft;
    bannerTitle_->horizontalOverflow = engine::ui::Text::HorizontalOverflow::Overflow;
    bannerAction_ = AddText(Stretched("AdvertBannerAction", card, {0.7f, 0}, {0.98f, 1}), 26,
                            glm::vec4(1), false);
    bannerAction_->alignment = engine::TextAlignment::MiddleRight;
    banner_->SetActive(false);
}

// Sizes the card and its picture to the canvas, and does nothing while the canvas has no area yet.
void AdOverlay::Fit() {
    auto* canvas = dynamic_cast<RectTransform*>(fullScreen_->transform()->parent());
    if (!canvas) {
        return;
    }
    const glm::vec2 area = canvas->rectSize();
    if (area.x <= 0 || area.y <= 0) {
        return;
    }
    // On a canvas of 1080 by 1920 the card is 972 wide (90%, under the limit of 1000) and 1920 -
    // 190 - 50 = 1680 tall. The floor of 400 applies once the canvas is less than 640 tall.
    const glm::vec2 size{std::min(area.x * 0.9f, kCardMaxWidth),
                         std::max(area.y - kCardTop - kCardBottom, 400.0f)};
    auto* card = static_cast<RectTransform*>(card_->transform());
    card->sizeDelta = size;
    // The card is anchored at the centre, so unequal margins need a shift: (50 - 190) / 2 = -70.
    // In the example it then spans 50 to 1730, exactly 190 below the top.
    card->anchoredPosition = {0, (kCardBottom - kCardTop) / 2};
    const float picture = std::clamp(std::min(size.x * 0.65f, size.y * 0.4f), 240.0f, 640.0f);
    static_cast<RectTransform*>(picture_->transform())->sizeDelta = {picture, picture};
    // The rounded card at half its size on screen, made again only when its shape changes.
    const glm::ivec2 texels{std::lround(size.x / 2), std::lround(size.y / 2)};
    if (!card_->sprite || glm::ivec2(card_->sprite->pixelSize) != texels) {
        card_->sprite = RoundedSprite(texels.x, texels.y, 36);
    }
}

// Hiding an advert switches off child objects and not this one, because the network's Tick depends
// on this Update running.
void AdOverlay::Update() {
    if (fullScreenShown()) {
        Fit();
    }
    // The network's clock: timers and callbacks move on in every frame, whatever the time scale.
    AdNetwork::Instance().Tick();
}

// May be called again with the same view. A full-screen advert's creative must be a valid index
// into Creatives(), and that list must not be empty when a banner is shown.
void AdOverlay::Show(const AdView& view) {
    if (view.banner) {
        ShowBanner(Creatives().front(), view.banner->background, view.banner->top);
    } else if (bannerShown()) {
        HideBanner();
    }
    // The banner is settled before this early return, so it is kept up to date when no full-screen
    // advert shows.
    if (!view.fullScreen) {
        if (fullScreenShown()) {
            HideFullScreen();
        }
        return;
    }
    // The card is filled only when the advert appears or its creative changes; the countdown below
    // is refreshed on every call.
    if (!fullScreenShown() || shownCreative_ != view.fullScreen->creative) {
        shownCreative_ = view.fullScreen->creative;
        ShowFullScreen(Creatives()[static_cast<size_t>(shownCreative_)]);
    }
    ShowCountdown(*view.fullScreen);
}

// An interstitial holds its close button back: 2.5 s left reads "Close in 3" and is not tappable,
// and at zero, or at once when instant, it opens. A rewarded advert can be closed at any time, so
// its label says whether the reward would be lost.
void AdOverlay::ShowCountdown(const AdView::FullScreen& shown) {
    const double left = shown.secondsLeft;
    if (shown.kind == AdKind::Interstitial) {
        const bool closable = left <= 0 || shown.instant;
        SetTimer("");
        SetClose(closable ? "Close  X" : "Close in " + WholeSeconds(left), closable);
        return;
    }
    if (shown.rewarded) {
        SetTimer("Reward received!");
        SetClose("Rewarded! Close", true);
    } else {
        SetTimer("Reward in " + WholeSeconds(left) + " s");
        SetClose("Skip (no reward)", true);
    }
}

void AdOverlay::ShowFullScreen(const Creative& creative) {
    card_->color = creative.background;
    picture_->sprite = creative.picture;
    title_->SetText(creative.title);
    title_->color = creative.ink;
    tagline_->SetText(creative.tagline);
    tagline_->color = creative.ink;
    action_->color = creative.accent;
    actionLabel_->SetText(creative.callToAction);
    kindLabel_->SetText("AD");
    timer_->SetText("");
    fullScreen_->SetActive(true);
    // Fitted here as well as in Update, so the card has its proper size from the moment it is
    // switched on.
    Fit();
}

// The wording changes about once a second while the advert is up, so text that is already right is
// left alone.
void AdOverlay::SetTimer(const std::string& text) {
    if (timer_->text() != text) {
        timer_->SetText(text);
    }
}

void AdOverlay::SetClose(const std::string& label, bool interactable) {
    if (closeLabel_->text() != label) {
        closeLabel_->SetText(label);
    }
    close_->interactable = interactable;
}

// -1 is no index into the creatives and marks that none is shown.
void AdOverlay::HideFullScreen() {
    fullScreen_->SetActive(false);
    shownCreative_ = -1;
}

// Also answers false before Awake has built the object.
bool AdOverlay::fullScreenShown() const {
    return fullScreen_ && fullScreen_->activeSelf();
}

// Anchors and pivot share the same height, 1 for the top and 0 for the bottom, so the strip lies
// against that edge and extends into the screen.
void AdOverlay::ShowBanner(const Creative& creative, glm::vec4 background, bool top) {
    auto* strip = static_cast<RectTransform*>(banner_->transform());
    strip->anchorMin = {0, top ? 1.0f : 0.0f};
    strip->anchorMax = {1, top ? 1.0f : 0.0f};
    strip->pivot = {0.5f, top ? 1.0f : 0.0f};
    bannerStrip_->color = background;
    bannerCard_->color = creative.background;
    bannerPicture_->sprite = creative.picture;
    bannerTitle_->SetText(creative.title);
    bannerTitle_->color = creative.ink;
    bannerAction_->SetText(creative.callToAction);
    bannerAction_->color = creative.ink;
    banner_->SetActive(true);
}

void AdOverlay::HideBanner() {
    banner_->SetActive(false);
}

bool AdOverlay::bannerShown() const {
    return banner_ && banner_->activeSelf();
}

}  // namespace ads
