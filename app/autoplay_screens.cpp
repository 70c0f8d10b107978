#include <fmt/format.h>

#include "app/autoplay.h"
#include "app/sale_screens_state.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "game/app/black_screen.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/state/economics.h"
#include "game/state/game_data.h"
#include "game/ui/selection/buildings_selector.h"
#include "game/ui/selection/selection_element.h"
#include "game/ui/selection/selector_panel.h"
#include "game/ui/selling/buy_window.h"
#include "game/ui/selling/offer_root_dialogue.h"

namespace app {

namespace {

// A pause between the bot's taps on screens, so that each window is seen opening.
constexpr float kActionPause = 0.35f;

}  // namespace

bool Autoplay::TapUi(const std::string& name) {
    const auto at = engine::ui::LocateUi(name);
    if (!at) {
        return false;
    }
    engine().input.PushPrimaryDown(*at);
    tapUp_ = *at;
    nextScreenAction_ = engine::Time::time() + kActionPause;
    return true;
}

bool Autoplay::PlayScreens() {
    if (tapUp_) {
        engine().input.PushPrimaryUp(*tapUp_);
        tapUp_.reset();
        return true;
    }
    game::BlackScreen* fader = game::Services::blackScreen();
    const bool fading = fader && fader->enabled();
    // A dialog over the screens (the rating, the timed cash's note, the campaign's ending) is
    // closed first, without a rating: the bot has no opinion.
    for (const char* close :
         {"RateThanksButton", "RateCloseButton", "InfoCloseButton", "EndingCloseButton"}) {
        if (engine::ui::LocateUi(close)) {
            if (!fading && engine::Time::time() >= nextScreenAction_) {
                TapUi(close);
            }
            return true;
        }
    }
    if (engine::FindObjectOfType<game::OfferRootDialogue>()) {
        if (!fading && engine::Time::time() >= nextScreenAction_) {
            PlayOffer();
        }
        return true;
    }
    if (engine::FindObjectOfType<game::BuildingsSelector>()) {
        if (fading) {
            return true;
        }
        return engine::Time::time() < nextScreenAction_ || PlayMap();
    }
    return fading;
}

bool Autoplay::PlayOffer() {
    auto* sequence = engine::FindObjectOfType<game::OfferRootDialogue>();
    game::BuyWindow* window = sequence->buyWindow.get();
    if (!window || !window->isActive || window->isClosing()) {
        return true;
    }
    const auto& c = window->container;
    if (!window->accepted()) {
        const bool best = window->quality() >= 3;
        if (!best && Shown(c.nextButton.get())) {
            return TapUi("OfferNextButton");
        }
        if (window->quality() < 4 && Shown(c.specialButton.get()) &&
            triedSpecial_.get() != sequence) {
            triedSpecial_ = sequence;
            return TapUi("OfferSpecialButton");
        }
        engine::Log::Notice(fmt::format("autoplay: selling {} for {} (offer {}, quality {})",
                                        game::Services::gameData()
                                            ? game::Services::gameData()->currentBuildingName
                                            : std::string("?"),
                                        window->offer, sequence->offerCounter, window->quality()));
        return TapUi("OfferAcceptButton");
    }
    if (Shown(c.doubleRewardButton.get()) && triedDouble_.get() != window) {
        triedDouble_ = window;
        return TapUi("OfferDoubleButton");
    }
    if (Shown(c.noThanksButton.get())) {
        return TapUi("OfferNoThanksButton");
    }
    return true;
}

bool Autoplay::PlayMap() {
    auto* map = engine::FindObjectOfType<game::BuildingsSelector>();
    const game::GameData* record = game::Services::gameData();
    if (!record || !map->selectorPanel.get()) {
        return true;
    }
    const game::GameData& data = *record;
    const auto& c = map->container;
    // A panel still sliding in: wait for it.
    if (auto* animator = map->selectorPanel->animator(); animator && animator->isPlaying()) {
        return true;
    }
    if (Shown(c.nextDistrictButton.get())) {
        engine::Log::Notice(
            fmt::format("autoplay: opening district {}", data.currentDistrictNum + 1));
        const int district = data.currentDistrictNum;
        TapUi("MapOpenDistrictButton");
        // An advert that did not fill leaves the map as it was: nothing more to do here.
        return data.currentDistrictNum != district || data.IsDistrictBought(district + 1);
    }
    game::SelectionElement* advert = nullptr;
    for (game::SelectionElement* entry :
         map->selectorPanel->gameObject()->GetComponentsInChildren<game::SelectionElement>()) {
        if (entry->look() == game::SelectionElement::Look::ForSale) {
            engine::Log::Notice(
                fmt::format("autoplay: starting {}_{}", entry->levelNum, entry->buildingNum));
            return TapUi(entry->gameObject()->name);
        }
        if (entry->look() == game::SelectionElement::Look::ByAdvert) {
            advert = entry;
        }
    }
    if (advert && triedDouble_.get() != advert) {
        // One try per entry: a failed advert leaves the map unchanged.
        triedDouble_ = advert;
        engine::Log::Notice(fmt::format("autoplay: starting {}_{} by advert", advert->levelNum,
                                        advert->buildingNum));
        return TapUi(advert->gameObject()->name);
    }
    if (Shown(c.nextButton.get())) {
        return TapUi("MapNextButton");
    }
    return false;
}

}  // namespace app
