#include "content/ui/offer_screens.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ui/portraits.h"
#include "content/ui/screen_fit.h"
#include "content/ui/ui_kit.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_template.h"
#include "game/ui/selling/buy_window.h"
#include "game/ui/selling/confetti_burst.h"
#include "game/ui/selling/offer_root_dialogue.h"

namespace content {

namespace {

using engine::ui::RectTransform;
namespace palette = ui::palette;

// The window fits a 9:21 phone's width. It sits below the progress bar, which stays in view over
// the building, and above the banner's strip; on a landscape screen (1080 reference units tall)
// it is drawn smaller to fit between them.
constexpr glm::vec2 kOfferPanelSize{900, 1040};
constexpr float kOfferScreenMargin = 90;
constexpr glm::vec2 kWideButton{760, 150};
constexpr float kUpperRowY = 200;  // from the panel's bottom
constexpr float kLowerRowY = 30;
// The special offer has no other offer to ask for: its SELL grows into the height of both rows.
constexpr glm::vec2 kSpecialSellButton{760, 200};
constexpr float kSpecialSellY = 75;
// The summary's lower row holds no-thanks and share side by side, halves of the upper row's
// span 30 units apart, so the longer captions of either keep as much of their size.
constexpr glm::vec2 kNoThanksButton{390, 130};
constexpr glm::vec2 kShareButton{390, 130};
constexpr float kNoThanksX = -210;  // from -405 to -15
constexpr float kShareX = 210;      // from 15 to 405
// Between the special offer's stars, 390 units either side of the ribbon's middle (their inner
// points 355 units from it).
constexpr float kSpecialTitleWidth = 700;

// How a quality looks: the ribbon's colour and the stars.
struct QualityLook {
    glm::vec4 ribbon;
    int stars;
};
QualityLook LookOf(int quality) {
    switch (quality) {
        case 1:
            return {{0.78f, 0.40f, 0.30f, 1}, 1};
        case 2:
            return {palette::kBlue, 2};
        case 3:
            return {palette::kGreen, 3};
        default:
            return {palette::kPurple, 0};
    }
}

// An advert marker at the left end of a button.
void AddAdvertMark(const ui::MadeButton& made, const glm::vec2& size) {
    RectTransform* mark =
        ui::Pinned(made.button->gameObject()->name + "AdIcon",
                   made.button->gameObject()->transform(), {0, 0.5f}, {88, 66}, {36, 0});
    ui::AddImage(mark, ui::AdvertSprite(), palette::kText);
    if (made.caption) {
        auto* caption = static_cast<RectTransform*>(made.caption->gameObject()->transform());
        caption->sizeDelta = size - glm::vec2(150, 8);
        caption->anchoredPosition = {50, 0};
    }
}

// Shown when no portrait loads.
std::shared_ptr<engine::Sprite> SilhouetteSprite() {
    // Kept only while in use, so that no picture outlives the renderer that uploaded it.
    static std::weak_ptr<engine::Sprite> made;
    if (auto sprite = made.lock()) {
        return sprite;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Buyer silhouette";
    sprite->pixelSize = {kPortraitSize, kPortraitSize};
    sprite->texture = std::make_shared<engine::Texture>(DrawSilhouette());
    made = sprite;
    return sprite;
}

void BuildOfferWindow(engine::GameObject& root, int quality) {
    root.name = "OfferWindow";
    auto* rect = static_cast<RectTransform*>(root.transform());
    rect->Stretch();
    auto* animator = ui::AddBackdrop(rect);
    auto* window = root.AddComponent<game::BuyWindow>();
    window->animator = animator;
    game::BuyWindow::Container& c = window->container;
    const QualityLook look = LookOf(quality);

    RectTransform* panel = ui::Pinned("OfferPanel", rect, {0.5f, 0.5f}, kOfferPanelSize);
    ui::AddWindowPanel(panel);
    FitBelowHud(panel, kOfferScreenMargin);

    RectTransform* ribbon = ui::Pinned("OfferRibbon", panel, {0.5f, 1}, {900, 140});
    ui::AddPanel(ribbon, look.ribbon, 64);
    // The special offer's title stands between its two stars.
    const glm::vec2 titleSize{quality == 4 ? kSpecialTitleWidth : 860.0f, 120};
    c.OfferNumberTXT = ui::AddLabel(ui::Pinned("OfferNumber", ribbon, {0.5f, 0.5f}, titleSize),
                                    quality == 4 ? "SPECIAL OFFER" : "OFFER 1/3", 84);
    if (quality == 4) {
        for (int side : {-1, 1}) {
            RectTransform* star =
                ui::Pinned("OfferStar", ribbon, {0.5f, 0.5f}, {70, 70}, {side * 390.0f, 0});
            ui::AddImage(star, ui::StarSprite(), palette::kGold);
        }
    }
    for (int s = 0; s < look.stars; ++s) {
        const float x = (s - (look.stars - 1) / 2.0f) * 76;
        RectTransform* star = ui::Pinned("OfferStar", panel, {0.5f, 1}, {64, 64}, {x, -150});
        ui::AddImage(star, ui::StarSprite(), palette::kGold);
    }

    // The buyer, and what the player holds.
    RectTransform* portraitFrame =
        ui::Pinned("OfferPortraitFrame", panel, {0, 1}, {280, 280}, {50, -225});
    ui::AddPanel(portraitFrame, palette::kText, 56);
    RectTransform* portrait = ui::Pinned("OfferPortrait", portraitFrame, {0.5f, 0.5f}, {256, 256});
    c.icon = ui::AddImage(portrait, SilhouetteSprite(), palette::kText);
    ui::Keyed(ui::Label("OfferMoneyCaption", panel, {0, 1}, {500, 60}, {360, -240}, "YOUR MONEY",
                        48, palette::kGold),
              "YourMoney");
    c.moneyHaveTXT = ui::Label("OfferMoney", panel, {0, 1}, {500, 110}, {360, -300}, "0", 96);
    c.boughtTXT =
        ui::Label("OfferBought", panel, {0, 1}, {500, 70}, {360, -420}, "(BOUGHT: 0)", 50);

    // The offer until it is accepted, then the trade's summary in its place.
    RectTransform* preSell =
        ui::Pinned("OfferPreSellInfo", panel, {0.5f, 1}, {860, 170}, {0, -520});
    c.preSellInfo = preSell;
    ui::Keyed(ui::Label("OfferAmountCaption", preSell, {0.5f, 1}, {860, 60}, {0, 0},
                        "THE BUYER OFFERS", 52, palette::kGold),
              "BuyerOffers");
    c.offerMoneyCountTXT =
        ui::Label("OfferAmount", preSell, {0.5f, 0}, {860, 120}, {0, 0}, "0", 128);

    RectTransform* summary = ui::Pinned("OfferBoughtInfo", panel, {0.5f, 1}, {860, 170}, {0, -520});
    c.boughtInfo = summary;
    c.tradeResultTXT = ui::Label("OfferTradeResult", summary, {0.5f, 1}, {860, 64}, {0, 0}, "", 56);
    ui::Keyed(ui::Label("OfferProfitCaption", summary, {0, 0}, {300, 100}, {60, 0}, "PROFIT", 64,
                        palette::kGold),
              "Profit");
    c.gainColor = palette::kGain;
    c.lossColor = palette::kLoss;
    c.profitTXT =
        ui::Label("OfferProfit", summary, {1, 0}, {480, 110}, {-60, 0}, "0", 110, c.gainColor);
    summary->gameObject()->SetActive(false);

    // Buttons: the lower rows of the panel, under the thumb.
    const bool specialOffer = quality == 4;
    ui::MadeButton accept = ui::AddButton("OfferAcceptButton", panel, {0.5f, 0},
                                          specialOffer ? kSpecialSellButton : kWideButton,
                                          {0, specialOffer ? kSpecialSellY : kUpperRowY}, "SELL",
                                          palette::kGreen, specialOffer ? 96 : 80);
    ui::Keyed(accept.caption, "Sell");
    accept.button->onClick.AddListener({window, &game::BuyWindow::OnAccept});
    c.acceptButton = accept.button;

    ui::MadeButton next = ui::AddButton("OfferNextButton", panel, {0.5f, 0}, kWideButton,
                                        {0, kLowerRowY}, "NEXT OFFER", palette::kBlue, 68);
    ui::Keyed(next.caption, "NextOffer");
    next.button->onClick.AddListener({window, &game::BuyWindow::OnNextOffer});
    c.nextButton = next.button;

    ui::MadeButton special = ui::AddButton("OfferSpecialButton", panel, {0.5f, 0}, kWideButton,
                                           {0, kLowerRowY}, "SPECIAL OFFER", palette::kPurple, 68);
    ui::Keyed(special.caption, "SpecialOffer");
    AddAdvertMark(special, kWideButton);
    special.button->onClick.AddListener({window, &game::BuyWindow::OnSpecial});
    c.specialButton = special.button;

    ui::MadeButton doubled = ui::AddButton("OfferDoubleButton", panel, {0.5f, 0}, kWideButton,
                                           {0, kUpperRowY}, "SELL FOR X2", palette::kPurple, 72);
    ui::Keyed(doubled.caption, "SellForX2");
    AddAdvertMark(doubled, kWideButton);
    doubled.button->onClick.AddListener({window, &game::BuyWindow::OnDoubleReward});
    c.doubleRewardButton = doubled.button;

    // The summary's lower row: no-thanks, and beside it the before-and-after card.
    ui::MadeButton noThanks =
        ui::AddButton("OfferNoThanksButton", panel, {0.5f, 0}, kNoThanksButton,
                      {kNoThanksX, kLowerRowY + 10}, "NO, THANKS", palette::kGrey, 60);
    ui::Keyed(noThanks.caption, "NoThanks");
    noThanks.button->onClick.AddListener({window, &game::BuyWindow::OnNoThanks});
    c.noThanksButton = noThanks.button;

    ui::MadeButton share = ui::AddButton("OfferShareButton", panel, {0.5f, 0}, kShareButton,
                                         {kShareX, kLowerRowY + 10}, "SHARE", palette::kOrange, 60);
    ui::Keyed(share.caption, "ShareButton");
    share.button->onClick.AddListener({window, &game::BuyWindow::OnShare});
    c.shareButton = share.button;

    // What the flow expects before its first step: the offer, accept and (ordinary offers) the
    // special offer; the special offer's own window offers neither a next nor another special.
    next.button->gameObject()->SetActive(false);
    special.button->gameObject()->SetActive(quality != 4);
    doubled.button->gameObject()->SetActive(false);
    noThanks.button->gameObject()->SetActive(false);
    share.button->gameObject()->SetActive(false);
}

// A short pop: a falling tone over a burst of noise, 0.25 s.
std::shared_ptr<engine::AudioClip> PopClip() {
    static std::weak_ptr<engine::AudioClip> made;
    if (auto clip = made.lock()) {
        return clip;
    }
    auto clip = [] {
        constexpr int kPopRate = 22050;
        std::vector<float> samples(static_cast<size_t>(kPopRate / 4));
        uint32_t noise = 12345;
        double phase = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kPopRate;
            noise = noise * 1664525u + 1013904223u;
            const double white = (noise >> 8) / double(1 << 24) * 2 - 1;
            phase += 2 * 3.14159265 * (900 - 2400 * t) / kPopRate;
            const double envelope = std::exp(-t * 22);
            samples[i] = static_cast<float>(envelope * (0.55 * std::sin(phase) + 0.35 * white));
        }
        return engine::AudioClip::FromSamples("Confetti pop", samples, 1, kPopRate);
    }();
    made = clip;
    return clip;
}

void BuildConfetti(engine::GameObject& root) {
    root.name = "Confetti";
    // In front of the building, low, throwing up and outwards.
    root.transform()->SetPosition({0, 0.6f, -2.2f});
    root.transform()->SetEulerAngles({-90, 0, 0});
    const std::array<glm::vec4, 6> colours = {{{1, 0.25f, 0.35f, 1},
                                               {1, 0.80f, 0.15f, 1},
                                               {0.25f, 0.85f, 0.35f, 1},
                                               {0.25f, 0.60f, 1, 1},
                                               {0.85f, 0.35f, 1, 1},
                                               {1, 0.55f, 0.15f, 1}}};
    for (const glm::vec4& colour : colours) {
        auto* emitter = root.AddComponent<engine::ParticleEmitter>();
        emitter->emissionRate = 500;
        emitter->startSpeed = 8.5f;
        emitter->coneAngle = 50;
        emitter->startLifetime = 2.2f;
        emitter->startSize = 0.14f;
        emitter->endSize = 0.10f;
        emitter->startColor = colour;
        emitter->endColor = {colour.r, colour.g, colour.b, 0};
        emitter->gravity = {0, -6, 0};
        emitter->maxParticles = 120;
    }
    root.AddComponent<game::ConfettiBurst>();
    engine::GameObject* pop = engine::GameObject::Create("ConfettiPop", root.transform());
    pop->SetActive(false);
    auto* sound = pop->AddComponent<engine::AudioSource>();
    sound->clip = PopClip();
    sound->playOnAwake = true;
}

void BuildSequence(engine::GameObject& root) {
    root.name = "OfferRootDialogue";
    static_cast<RectTransform*>(root.transform())->Stretch();
    auto* sequence = root.AddComponent<game::OfferRootDialogue>();
    for (int quality = 1; quality <= 4; ++quality) {
        sequence->windowTemplate[static_cast<size_t>(quality - 1)] = OfferWindowTemplate(quality);
    }
    sequence->confettiTemplate = ConfettiTemplate();
}

}  // namespace

std::shared_ptr<engine::ObjectTemplate> OfferWindowTemplate(int quality) {
    if (quality < 1 || quality > 4) {
        throw std::out_of_range("no offer window of quality " + std::to_string(quality));
    }
    const std::string name = "OfferWindow" + std::to_string(quality);
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/" + name, [&name, quality] {
        return std::make_shared<engine::ObjectTemplate>(engine::ui::MakeUiTemplate(
            name, [quality](engine::GameObject& root) { BuildOfferWindow(root, quality); }));
    });
}

std::shared_ptr<engine::ObjectTemplate> ConfettiTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/Confetti", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ObjectTemplate{"Confetti", BuildConfetti});
    });
}

std::shared_ptr<engine::ObjectTemplate> OfferSequenceTemplate() {
    return engine::Assets::MadeOnce<engine::ObjectTemplate>("Templates/OfferRootDialogue", [] {
        return std::make_shared<engine::ObjectTemplate>(
            engine::ui::MakeUiTemplate("OfferRootDialogue", BuildSequence));
    });
}

}  // namespace content
