#pragma once

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/ui/animator.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class OfferRootDialogue;

// Base of the dialogue windows that open and close by animation: "OpenAnimation" before the
// first frame, "CloseAnimation" on close and destroyed 0.8 s of game time later.
class AbstractDialogueWindow : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Animator> animator;

    virtual void CloseWindow();
    bool isClosing() const { return closing_; }

    static constexpr float kDestroyDelay = 0.8f;

protected:
    void Start() override;

private:
    bool closing_ = false;
};

// One offer for the cleaned building: the offer number, the player's money, the purchase price,
// the amount and a buyer's portrait. Next offer, accept (then a trade summary with double-by-
// advert after 0.5 s and no-thanks after 2 s) and special offer by advert. Every button plays
// the click; `isActive` lets one decision through at a time.
//
//   state     | shows                                         | buttons that act
//   offer     | preSellInfo, accept, next or special          | next, accept, special
//   summary   | boughtInfo; double after 0.5 s; no-thanks 2 s | double, no thanks, share
//             | share at once where both pictures are kept    |
//   deciding  | as it was (isActive false)                    | none
//   closing   | "CloseAnimation", gone 0.8 s later            | none
class BuyWindow : public AbstractDialogueWindow {
public:
    struct Container {
        engine::Ref<engine::ui::Text> OfferNumberTXT;
        engine::Ref<engine::ui::Text> moneyHaveTXT;
        engine::Ref<engine::ui::Text> boughtTXT;
        engine::Ref<engine::ui::Text> offerMoneyCountTXT;
        engine::Ref<engine::ui::Image> icon;
        engine::Ref<engine::ui::Button> nextButton;
        engine::Ref<engine::ui::Button> acceptButton;
        engine::Ref<engine::ui::RectTransform> boughtInfo;
        engine::Ref<engine::ui::Button> doubleRewardButton;
        engine::Ref<engine::ui::Button> noThanksButton;
        engine::Ref<engine::ui::Button> specialButton;
        engine::Ref<engine::ui::RectTransform> preSellInfo;
        engine::Ref<engine::ui::Text> tradeResultTXT;
        engine::Ref<engine::ui::Text> profitTXT;
        // Beside the summary's buttons: the before-and-after card, where both pictures are kept.
        engine::Ref<engine::ui::Button> shareButton;
        // The profit's colour on the summary: a gain, or a loss (an offer under the price).
        glm::vec4 gainColor{1};
        glm::vec4 lossColor{1};
    };

    engine::Ref<OfferRootDialogue> offerRootDialogue;
    bool isActive = false;
    std::array<std::string, 3> offerQualityText{"Bad", "Average", "Fine"};
    Container container;
    int money = 0;
    int bought = 0;
    int offer = 0;

    static constexpr float kDoubleRewardDelay = 0.5f;
    static constexpr float kNoThanksDelay = 2.0f;
    static constexpr int kPortraitCount = 19;

    // Right after the window is made, before its first frame. `profitType` is the quality.
    void FillData(int _money, int _bought, int _offer, int profitType,
                  OfferRootDialogue* _offerRootDialogue);

    void OnNextOffer();
    void OnAccept();
    void OnDoubleReward();
    void OnNoThanks();
    void OnSpecial();
    // Makes the sale's before-and-after card, once a sale; it needs no decision and leaves the
    // window as it is.
    void OnShare();

    // What the window shows, for the driver: its quality and whether it shows the summary.
    int quality() const { return quality_; }
    bool accepted() const { return accepted_; }

    void CloseWindow() override;

protected:
    void Start() override;

private:
    void SetupIcon();
    // The advert's failure re-arms the window unless it is already closing.
    void Rearm();
    // Shows a rewarded advert with the window's buttons off; once it is watched, `reward` runs
    // and the window closes, unless the window is gone or closing by then.
    void ShowRewardedFor(void (*reward)(BuyWindow& window));

    // The texts put together from the table, again on a language change.
    void ShowTexts();

    int quality_ = 0;
    int counter_ = 1;
    bool accepted_ = false;
    engine::Subscription languageChanged_;
};

}  // namespace game
