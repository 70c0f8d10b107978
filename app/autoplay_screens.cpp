#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/autoplay.h"
#include "engine/engine.h"
#include "engine/ui/ui_query.h"
#include "game/app/black_screen.h"
#include "game/app/published_screen.h"
#include "game/app/services.h"
#include "game/state/game_data.h"

namespace app {

namespace {

using Shown = game::PublishedScreen::Shown;

// A pause between the bot's taps on screens, so that each window is seen opening.
constexpr float kActionPause = 0.35f;

// The first shown screen of that kind, or nullptr.
const Shown* Find(const std::vector<Shown>& screens, const char* kind) {
    for (const Shown& shown : screens) {
        if (shown.screen.contains(kind)) {
            return &shown;
        }
    }
    return nullptr;
}

bool HasButton(const Shown& screen, const std::string& name) {
    return std::find(screen.buttons.begin(), screen.buttons.end(), name) != screen.buttons.end();
}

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
    const std::vector<Shown> screens = game::PublishedScreen::ShownScreens(engine().world);
    if (const Shown* offer = Find(screens, "offer")) {
        if (!fading && engine::Time::time() >= nextScreenAction_) {
            PlayOffer(*offer);
        }
        return true;
    }
    if (const Shown* map = Find(screens, "map")) {
        if (fading) {
            return true;
        }
        return engine::Time::time() < nextScreenAction_ || PlayMap(*map);
    }
    return fading;
}

bool Autoplay::PlayOffer(const Shown& shown) {
    const auto& offer = shown.screen["offer"];
    if (!shown.takesTaps) {
        return true;
    }
    const int quality = offer["quality"];
    if (!offer["summary"].get<bool>()) {
        const bool best = quality >= 3;
        if (!best && HasButton(shown, "OfferNextButton")) {
            return TapUi("OfferNextButton");
        }
        if (quality < 4 && HasButton(shown, "OfferSpecialButton") &&
            !triedSpecial_.Is(shown, "special")) {
            triedSpecial_ = {shown.owner, "special"};
            return TapUi("OfferSpecialButton");
        }
        const game::GameData* data = game::Services::gameData();
        engine::Log::Notice(fmt::format("autoplay: selling {} for {} (offer {}, quality {})",
                                        data ? data->currentBuildingName : std::string("?"),
                                        offer["offer"].get<int>(), offer["number"].get<int>(),
                                        quality));
        return TapUi("OfferAcceptButton");
    }
    if (HasButton(shown, "OfferDoubleButton") &&
        !triedDouble_.Is(shown, "double " + offer["number"].dump())) {
        triedDouble_ = {shown.owner, "double " + offer["number"].dump()};
        return TapUi("OfferDoubleButton");
    }
    if (HasButton(shown, "OfferNoThanksButton")) {
        return TapUi("OfferNoThanksButton");
    }
    return true;
}

bool Autoplay::PlayMap(const Shown& shown) {
    const game::GameData* record = game::Services::gameData();
    const auto& map = shown.screen["map"];
    // A panel still sliding in: wait for it.
    if (!record || map.is_null() || !shown.takesTaps) {
        return true;
    }
    const game::GameData& data = *record;
    if (!map["openDistrict"].is_null()) {
        engine::Log::Notice(
            fmt::format("autoplay: opening district {}", data.currentDistrictNum + 1));
        const int district = data.currentDistrictNum;
        TapUi("MapOpenDistrictButton");
        // An advert that did not fill leaves the map as it was: nothing more to do here.
        return data.currentDistrictNum != district || data.IsDistrictBought(district + 1);
    }
    // The entries are "MapBuilding1" ... "MapBuilding6", in the order the map lists them.
    std::string advert;
    std::string advertEntry;
    int place = 0;
    for (const auto& entry : map["buildings"]) {
        const std::string tap = "MapBuilding" + std::to_string(++place);
        const std::string name = entry["name"];
        if (entry["look"] == "forSale") {
            engine::Log::Notice("autoplay: starting " + name);
            return TapUi(tap);
        }
        if (entry["look"] == "byAdvert") {
            advert = name;
            advertEntry = tap;
        }
    }
    if (!advert.empty() && !triedDouble_.Is(shown, advert)) {
        // One try per entry: a failed advert leaves the map unchanged.
        triedDouble_ = {shown.owner, advert};
        engine::Log::Notice("autoplay: starting " + advert + " by advert");
        return TapUi(advertEntry);
    }
    if (map["next"].get<bool>()) {
        return TapUi("MapNextButton");
    }
    return false;
}

}  // namespace app
