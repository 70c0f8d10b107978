/*
 * Runs one sale offer, from the buyer's proposal to the player's decision, and closes the window
 * by animation. FillData must come first, as it supplies the amounts and the sequence that Start
 * and the buttons work with. Accepting only turns the window into a summary; the sale itself is
 * passed to the sequence later, by OnNoThanks at the offered amount or by OnDoubleReward at twice
 * that. isActive is cleared as soon as a decision is taken and set again only if an advert fails.
 */
#include "game/ui/selling/buy_window.h"

#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/resource_manager.h"
#include "game/app/resource_unordered_item.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/uisfx_manager.h"
#include "game/localization/localization.h"
#include "game/services/ad_manager.h"
#include "game/state/game_data.h"
#include "game/ui/selling/offer_root_dialogue.h"
#include "game/ui/selling/sale_share.h"

namespace game {

namespace {

// An unset reference is skipped, so a window template may leave elements out.
template <class T>
void Show(const engine::Ref<T>& element, bool shown) {
    if (T* e = element.get()) {
        e->gameObject()->SetActive(shown);
    }
}

template <class T>
void SetText(const engine::Ref<T>& label, const std::string& text) {
    if (T* l = label.get()) {
        l->SetText(text);
    }
}

}  // namespace

void AbstractDialogueWindow::Start() {
    if (engine::ui::Animator* a = animator.get()) {
        a->Play("OpenAnimation");
    }
}

void AbstractDialogueWindow::CloseWindow() {
    // A second call would otherwise restart the animation and queue another destroy.
    if (closing_) {
        return;
    }
    closing_ = true;
    if (engine::ui::Animator* a = animator.get()) {
        a->Play("CloseAnimation");
    }
    // After a sale the whole sequence goes at the end of this frame, this window with it.
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        // Climbs from the window itself to the root, so a destroy requested on any ancestor also
        // makes the delayed one needless.
        if (t->gameObject()->IsDestroyRequested()) {
            return;
        }
    }
    Util::WaitTime(
        this, [this] { engine::Destroy(gameObject()); }, kDestroyDelay);
}

void BuyWindow::FillData(int _money, int _bought, int _offer, int profitType,
                         OfferRootDialogue* _offerRootDialogue) {
    money = _money;
    bought = _bought;
    offer = _offer;
    quality_ = profitType;
    offerRootDialogue = _offerRootDialogue;
    // Without a sequence the window counts as showing the first offer.
    const int counter = _offerRootDialogue ? _offerRootDialogue->offerCounter : 1;
    // From the third offer on, both buttons keep the visibility the template gave them.
    if (counter <= 2) {
        Show(container.nextButton, true);
        Show(container.specialButton, false);
    }
    counter_ = counter;
    ShowTexts();
}

// Builds the texts from the stored amounts, so it can run again at any time. The trade result is
// left alone until the offer is accepted.
void BuyWindow::ShowTexts() {
    SetText(container.OfferNumberTXT,
            counter_ >= 4 ? Localization::Format("SpecialOffer", {})
                          : Localization::Format("OfferNumber", {std::to_string(counter_)}));
    SetText(container.moneyHaveTXT, Util::ToMoneyFormat(money));
    SetText(container.boughtTXT, Localization::Format("Bought", {Util::ToMoneyFormat(bought)}));
    SetText(container.offerMoneyCountTXT, Util::ToMoneyFormat(offer));
    if (accepted_) {
        SetText(container.tradeResultTXT,
                Localization::Format("TradeResult",
                                     {Util::ToMoneyFormat(offer), Util::ToMoneyFormat(bought)}));
    }
}

void BuyWindow::Start() {
    AbstractDialogueWindow::Start();
    languageChanged_ = Localization::OnLanguageChange().Subscribe({this, &BuyWindow::ShowTexts});
    SetupIcon();
    // Until this point the decision buttons only click.
    isActive = true;
}

void BuyWindow::SetupIcon() {
    std::vector<std::shared_ptr<engine::Sprite>> portraits;
    if (ResourceManager* loader = ResourceManager::instance.get()) {
        for (int n = 1; n <= kPortraitCount; ++n) {
            // The callback is empty, so only portraits delivered in the immediate answer take part
            // in the draw; others are passed over.
            const ItemResponse answer = loader->GetResource(
                "UI/PeopleIcons/person" + std::to_string(n), [](const std::string&) {});
            if (answer.responseType == ItemResponse::ResponseType::Ok && answer.data) {
                if (auto sprite = answer.data->GetObject().As<engine::Sprite>()) {
                    portraits.push_back(std::move(sprite));
                }
            }
        }
    }
    // With no portrait at all the icon keeps the template's own picture.
    if (!portraits.empty() && container.icon.get()) {
        // The pick is used directly as an index, so this relies on the upper bound being
        // exclusive.
        const int pick = engine::Random::Range(0, static_cast<int>(portraits.size()));
        container.icon->sprite = portraits[static_cast<size_t>(pick)];
    }
}

void BuyWindow::OnNextOffer() {
    UISFXManager::ClickSound();
    if (!isActive) {
        return;
    }
    isActive = false;
    if (OfferRootDialogue* sequence = offerRootDialogue.get()) {
        sequence->NextOffer();
    }
    CloseWindow();
}

// isActive stays true here, because the summary's own buttons need it; accepted_ is what stops a
// second accept.
void BuyWindow::OnAccept() {
    UISFXManager::ClickSound();
    if (!isActive || accepted_) {
        return;
    }
    accepted_ = true;
    Show(container.nextButton, false);
    Show(container.acceptButton, false);
    Show(container.preSellInfo, false);
    Show(container.boughtInfo, true);
    Show(container.specialButton, false);
    const SaleShare* share = SaleShare::Find();
    Show(container.shareButton, share && share->CanShare());
    Util::WaitTime(
        this, [this] { Show(container.doubleRewardButton, true); }, kDoubleRewardDelay);
    // Has to follow accepted_ being set, or the trade result would stay unfilled.
    ShowTexts();
    SetText(container.profitTXT, Util::ToMoneyFormat(offer - bought));
    if (engine::ui::Text* profit = container.profitTXT.get()) {
        // An offer of 900 on a purchase of 1000 shows -100 in the loss colour; breaking even
        // counts as a gain.
        profit->color = offer < bought ? container.lossColor : container.gainColor;
    }
    Util::WaitTime(
        this, [this] { Show(container.noThanksButton, true); }, kNoThanksDelay);
}

void BuyWindow::Rearm() {
    // A window already closing must stay disarmed, or its buttons would act during the close
    // animation.
    if (!isClosing()) {
        isActive = true;
    }
}

// The reward is a plain function pointer, so it cannot capture anything; the window is handed to
// it once it is known to be still there.
void BuyWindow::ShowRewardedFor(void (*reward)(BuyWindow& window)) {
    isActive = false;
    // The advert may answer after the window has gone, or began closing.
    engine::Ref<BuyWindow> self = this;
    AdManager::ShowRewardedOrFail(
        [self, reward] {
            BuyWindow* window = self.get();
            if (!window || window->isClosing()) {
                return;
            }
            reward(*window);
            window->CloseWindow();
        },
        [self] {
            if (BuyWindow* window = self.get()) {
                window->Rearm();
            }
        });
}

void BuyWindow::OnDoubleReward() {
    UISFXManager::ClickSound();
    if (!isActive) {
        return;
    }
    ShowRewardedFor([](BuyWindow& window) {
        if (OfferRootDialogue* sequence = window.offerRootDialogue.get()) {
            // Only the offer is doubled: 500 on a purchase of 300 is passed on as 1000 and 300.
            sequence->Accept(2 * window.offer, window.bought);
        }
    });
}

void BuyWindow::OnNoThanks() {
    UISFXManager::ClickSound();
    if (!isActive) {
        return;
    }
    isActive = false;
    if (OfferRootDialogue* sequence = offerRootDialogue.get()) {
        // Comes before CloseWindow, which checks whether the sale has already asked for the
        // sequence's removal.
        sequence->Accept(offer, bought);
    }
    CloseWindow();
}

void BuyWindow::OnSpecial() {
    UISFXManager::ClickSound();
    if (!isActive) {
        return;
    }
    ShowRewardedFor([](BuyWindow& window) {
        if (OfferRootDialogue* sequence = window.offerRootDialogue.get()) {
            sequence->SpecialOffer();
        }
    });
}

void BuyWindow::OnShare() {
    UISFXManager::ClickSound();
    SaleShare* share = SaleShare::Find();
    const GameData* data = Services::gameData();
    if (!accepted_ || isClosing() || !share || !data) {
        return;
    }
    // The button goes only when Share returns true; otherwise it stays for another try.
    if (share->Share(data->currentBuildingName, offer)) {
        Show(container.shareButton, false);
    }
}

// Disarms the buttons on every way of closing, before the animation starts.
void BuyWindow::CloseWindow() {
    isActive = false;
    AbstractDialogueWindow::CloseWindow();
}

}  // namespace game
