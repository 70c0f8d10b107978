/*
 * Describes the sale sequence, the building map and the modal windows as JSON by reading the live
 * components, without changing them. AddSaleScreens looks the components up in the engine and
 * appends one single-key object for each, with the helpers above it filling in the offer and map
 * entries. Absent parts become a missing key, a null or false, so a reader has to allow for these.
 */
#include "app/sale_screens_state.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/economics.h"
#include "game/state/game_data.h"
#include "game/ui/abstract_modal_window.h"
#include "game/ui/dialogs/campaign_ending.h"
#include "game/ui/selection/buildings_selector.h"
#include "game/ui/selection/selection_element.h"
#include "game/ui/selection/selector_panel.h"
#include "game/ui/selling/buy_window.h"
#include "game/ui/selling/offer_root_dialogue.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

const char* LookName(game::SelectionElement::Look look) {
    switch (look) {
        case game::SelectionElement::Look::Sold:
            return "sold";
        case game::SelectionElement::Look::ForSale:
            return "forSale";
        case game::SelectionElement::Look::ByAdvert:
            return "byAdvert";
        // Any look not named above is reported as out of reach, including one added to the enum
        // later.
        default:
            return "outOfReach";
    }
}

Json OfferOf(game::OfferRootDialogue& sequence) {
    Json offer;
    offer["number"] = sequence.offerCounter;
    game::BuyWindow* window = sequence.buyWindow.get();
    // Before the sequence has a window there are no figures to read, so the entry holds just
    // `number` and `shown`: false. The `shown` key is not written in the other case.
    if (!window) {
        offer["shown"] = false;
        return offer;
    }
    offer["quality"] = window->quality();
    offer["offer"] = window->offer;
    offer["bought"] = window->bought;
    offer["money"] = window->money;
    offer["summary"] = window->accepted();
    // The profit is given only once the offer is accepted: an offer of 450 on a building bought
    // for 200 gives 250.
    if (window->accepted()) {
        offer["profit"] = window->offer - window->bought;
    }
    return offer;
}

Json MapOf(game::BuildingsSelector& map) {
    const game::GameData* data = map.gameData();
    Json result;
    // The result is still a JSON null here, so a map without game data appears as "map": null.
    if (!data) {
        return result;
    }
    result["district"] = data->currentDistrictNum;
    result["money"] = data->money();
    // Made an array at once, so that without a panel `buildings` is an empty list and not null.
    Json buildings = Json::array();
    if (game::SelectorPanel* panel = map.selectorPanel.get()) {
        for (game::SelectionElement* entry :
             panel->gameObject()->GetComponentsInChildren<game::SelectionElement>()) {
            const std::string name =
                game::GameData::IndexesTobuildingName(entry->levelNum, entry->buildingNum);
            Json item;
            item["name"] = name;
            item["look"] = LookName(entry->look());
            item["price"] = game::Economics::GetPrice(entry->levelNum, entry->buildingNum);
            item["profit"] = data->GetProfit(name);
            // An entry without an icon has no `alpha` key, which keeps it apart from an icon that
            // is fully transparent (0).
            if (entry->container.icon.get()) {
                item["alpha"] = entry->container.icon->color.a;
            }
            buildings.push_back(std::move(item));
        }
    }
    result["buildings"] = std::move(buildings);
    const auto& c = map.container;
    // The button's visibility decides whether a district is on offer. Districts count from 1 and
    // the cost table from 0, so in district 1 the price is locationCost[0]; with the button hidden
    // the table isn't read.
    if (Shown(c.nextDistrictButton.get())) {
        result["openDistrict"] = {
            {"price",
             game::Economics::locationCost[static_cast<size_t>(data->currentDistrictNum - 1)]},
            {"byAdvert", Shown(c.nextDistrictButtonAdIconSprite.get())}};
    } else {
        result["openDistrict"] = nullptr;
    }
    result["prev"] = Shown(c.prevButton.get());
    result["next"] = Shown(c.nextButton.get());
    result["rate"] = Shown(c.showRateUsButton.get());
    return result;
}

}  // namespace

// A null pointer counts as not shown, so callers can pass an unset reference's get() without a
// check of their own.
bool Shown(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

// Entries are appended after those already in `screens`: offers first, then maps, then modal
// windows. It must be an array or null, as push_back throws on other JSON kinds.
void AddSaleScreens(Json& screens) {
    for (game::OfferRootDialogue* sequence : engine::FindObjectsOfType<game::OfferRootDialogue>()) {
        screens.push_back(Json{{"offer", OfferOf(*sequence)}});
    }
    for (game::BuildingsSelector* map : engine::FindObjectsOfType<game::BuildingsSelector>()) {
        screens.push_back(Json{{"map", MapOf(*map)}});
    }
    for (game::AbstractModalWindow* window :
         engine::FindObjectsOfType<game::AbstractModalWindow>()) {
        // The casts pick the fields by the window's real type, and the first match wins. A window
        // of some other type still gets an entry, with `closing` alone.
        Json item;
        if (auto* info = dynamic_cast<game::GetTimedCashModalWindow*>(window)) {
            item["header"] = info->headerTXT.get() ? info->headerTXT->text() : "";
            item["content"] = info->contentTXT.get() ? info->contentTXT->text() : "";
        } else if (auto* ending = dynamic_cast<game::CampaignEnding*>(window)) {
            const game::CampaignEnding::Totals& totals = ending->totals();
            item["houses"] = totals.housesWashed;
            item["money"] = totals.moneyEarned;
            item["best"] = totals.bestSale;
            item["bestBuilding"] = totals.bestBuilding;
        } else if (auto* simple = dynamic_cast<game::SimpleModalWindow*>(window)) {
            item["header"] = simple->headerTXT.get() ? simple->headerTXT->text() : "";
            item["content"] = simple->contentTXT.get() ? simple->contentTXT->text() : "";
        }
        item["closing"] = window->closingStatus;
        // The key is the game object's name, so two windows of the same name give two entries in
        // the array and neither overwrites the other.
        screens.push_back(Json{{window->gameObject()->name, std::move(item)}});
    }
}

}  // namespace app
