/*
 * Drives the district map: it shows one panel of buildings for the current district, pages between
 * districts, sells the next one and starts the building the player picks. GameData holds the
 * district and the money, and CheckButtons derives the texts and buttons from it whenever the data
 * or the language changes or a panel is made. Paging changes currentDistrictNum first and then
 * makes the new panel. Purchases and starts are paid from the balance or by a rewarded advert,
 * whose answer may come after the map is gone. A start ends in StartBuilding, which destroys the
 * map behind the black screen.
 */
#include "game/ui/selection/buildings_selector.h"

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/black_screen.h"
#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/sound_cues.h"
#include "game/audio/uisfx_manager.h"
#include "game/localization/localization.h"
#include "game/services/ad_manager.h"
#include "game/state/economics.h"
#include "game/state/game_data.h"
#include "game/ui/selection/district_opening.h"
#include "game/ui/selection/selection_element.h"
#include "game/ui/selection/selector_panel.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {}  // namespace

GameData* BuildingsSelector::gameData() const {
    return Services::gameData();
}

void BuildingsSelector::Start() {
    if (GameEventsController* hub = Services::hub()) {
        dataChanged_ =
            hub->OnGameDataChangedEvent.Subscribe({this, &BuildingsSelector::CheckButtons});
    }
    languageChanged_ =
        Localization::OnLanguageChange().Subscribe({this, &BuildingsSelector::CheckButtons});
    // Called last, with both subscriptions in place; it ends in CheckButtons, so the buttons need
    // no separate first update.
    InstantiateSelectorPanel();
}

// Makes a panel for the district that is current now and points selectorPanel at it. The reference
// to the previous panel is overwritten, so a caller that pages has to send the old one away first.
void BuildingsSelector::InstantiateSelectorPanel() {
    GameData* data = gameData();
    if (!selectorPanelTemplate || !data) {
        Debug::LogError("The district map has no panel template or no record");
        return;
    }
    engine::GameObject* panel =
        engine::Instantiate(*selectorPanelTemplate, container.storageTransform.get());
    selectorPanel = panel->GetComponent<SelectorPanel>();
    if (selectorPanel.get()) {
        selectorPanel->Init(data);
    }
    CheckButtons();
}

void BuildingsSelector::CheckButtons() {
    GameData* data = gameData();
    if (!data) {
        return;
    }
    const int district = data->currentDistrictNum;
    if (container.moneyText.get()) {
        container.moneyText->SetText(Util::ToMoneyFormat(data->money()));
    }
    if (container.districtNumTXT.get()) {
        container.districtNumTXT->SetText(
            Localization::Format("District", {std::to_string(district)}));
    }
    Util::Show(container.prevButton, district > 1);
    // The bound is tested before IsDistrictBought, so the record is not asked about a district
    // past the last. This button needs the next district bought and the opening button needs it
    // not bought, so they never show together.
    Util::Show(container.nextButton,
               district < GameData::maxDistrictsCount && data->IsDistrictBought(district + 1));
    const bool canOpen = district < GameData::maxDistrictsCount &&
                         !data->IsDistrictBought(district + 1) &&
                         IsAllBuildingsClearOnDistrict(*data, district);
    Util::Show(container.nextDistrictButton, canOpen);
    if (canOpen) {
        // The table starts with the price of the second district: standing on district 1 reads
        // entry 0. The bound in canOpen keeps the last district from reading a price for one that
        // does not exist.
        const int price = Economics::locationCost[static_cast<size_t>(district - 1)];
        if (container.nextDistrictPrice.get()) {
            container.nextDistrictPrice->SetText(Util::ToMoneyFormat(price));
        }
        // The comparison is strict and has to match the one in BuyDistrict, or the button would
        // promise a different way to pay. With a price of 500, a balance of 501 pays by money and
        // a balance of 500 goes to the advert.
        const bool byMoney = price < data->money();
        if (container.nextDistrictButtonBodySprite.get()) {
            container.nextDistrictButtonBodySprite->color =
                byMoney ? container.normalColor : container.adColor;
        }
        Util::Show(container.nextDistrictButtonAdIconSprite, !byMoney);
    }
    Util::Show(container.showRateUsButton, data->gameRated() <= 0);
}

bool BuildingsSelector::IsAllBuildingsClearOnDistrict(const GameData& data, int _districtNum) {
    // Buildings are numbered from 1, and the first unsold one settles the answer.
    for (int h = 1; h <= GameData::maxBuildingsOnDistrict; ++h) {
        if (!data.IsHouseSold(_districtNum, h)) {
            return false;
        }
    }
    return true;
}

void BuildingsSelector::OnPreviousDistrict() {
    UISFXManager::ClickSound();
    GameData* data = gameData();
    if (!data) {
        return;
    }
    // The old panel leaves to the right while the new one enters from the left, so the districts
    // read as a row. It must be sent off before InstantiateSelectorPanel replaces the reference.
    if (SelectorPanel* old = selectorPanel.get()) {
        old->MoveToRight();
        old->Close();
    }
    // Relies on CheckButtons, which shows the button only above district 1.
    data->currentDistrictNum -= 1;
    InstantiateSelectorPanel();
    if (selectorPanel.get()) {
        selectorPanel->MoveFromLeft();
    }
}

void BuildingsSelector::OnNextDistrict() {
    UISFXManager::ClickSound();
    PageToNextDistrict();
}

// The paging without the click, shared by the next button and by a purchase. It does not check
// that the next district exists or is bought; the callers have to see to that.
void BuildingsSelector::PageToNextDistrict() {
    GameData* data = gameData();
    if (!data) {
        return;
    }
    if (SelectorPanel* old = selectorPanel.get()) {
        old->MoveToLeft();
        old->Close();
    }
    data->currentDistrictNum += 1;
    InstantiateSelectorPanel();
    if (selectorPanel.get()) {
        selectorPanel->MoveFromRight();
    }
}

void BuildingsSelector::BuyDistrict() {
    UISFXManager::ClickSound();
    GameData* data = gameData();
    // Keeps the price lookup below within the districts that have a successor.
    if (!data || data->currentDistrictNum >= GameData::maxDistrictsCount) {
        return;
    }
    const int cost = Economics::locationCost[static_cast<size_t>(data->currentDistrictNum - 1)];
    if (cost < data->money()) {
        // The balance is worked out here and handed over as the final amount: 1000 with a cost of
        // 800 passes 200.
        OpenNextDistrict(data->money() - cost);
        return;
    }
    // The advert answers later, when the map may have been destroyed. The reference then gives
    // null and the answer is dropped, where a captured raw pointer would dangle.
    engine::Ref<BuildingsSelector> self = this;
    AdManager::ShowRewardedOrFail(
        [self] {
            // The advert pays it all: the money goes to 0.
            if (BuildingsSelector* map = self.get(); map && map->gameData()) {
                map->OpenNextDistrict(0);
            }
        },
        [] {});
}

// Takes the balance to be left, not the price, so both ways of paying share it. The callers have
// made sure that a record exists.
void BuildingsSelector::OpenNextDistrict(int moneyLeft) {
    GameData* data = gameData();
    {
        // The price and the district are one save: a restart finds both or neither.
        GameData::Booking booking(*data);
        data->SetMoney(moneyLeft);
        // Has to run before the paging, while the current district is still the one before the
        // purchase.
        data->OpenDistrict(data->currentDistrictNum + 1);
    }
    // The fanfare is the sound of the moment: the tap has clicked already, the paging stays quiet.
    SoundCues::PlayFanfare();
    CheckButtons();
    PageToNextDistrict();
    if (openingTemplate) {
        engine::GameObject* opening = engine::Instantiate(*openingTemplate, transform());
        if (auto* beat = opening->GetComponent<DistrictOpening>()) {
            // The paging has moved the number on by now, so this plays for the district just
            // opened.
            beat->Play(data->currentDistrictNum);
        }
    }
}

void BuildingsSelector::OnShowRateUsButtonPressed() {
    if (UIController* ui = Services::ui()) {
        ui->RateUsWindow();
    }
}

void BuildingsSelector::OnBuildingTap(int _levelNum, int _buildingNum) {
    UISFXManager::ClickSound();
    GameData* data = gameData();
    if (!data) {
        return;
    }
    const int price = Economics::GetPrice(_levelNum, _buildingNum);
    // A balance equal to the price is enough to start. When it falls short, the money display
    // shakes and nothing else changes.
    if (data->money() < price) {
        if (auto* animator =
                container.moneyRoot.get()
                    ? container.moneyRoot->gameObject()->GetComponent<engine::ui::Animator>()
                    : nullptr) {
            animator->StopPlayback();
            animator->Play("Shake");
        }
        return;
    }
    // Passing false leaves the balance as it is; nothing is deducted in this method.
    StartBuilding(_levelNum, _buildingNum, false);
    Debug::Log("Starting.." + std::to_string(_levelNum) + "/" + std::to_string(_buildingNum));
}

void BuildingsSelector::OnBuildingTapBuyByAd(int _levelNum, int _buildingNum) {
    UISFXManager::ClickSound();
    engine::Ref<BuildingsSelector> self = this;
    AdManager::ShowRewardedOrFail(
        [self, _levelNum, _buildingNum] {
            if (BuildingsSelector* map = self.get()) {
                map->StartBuilding(_levelNum, _buildingNum, true);
            }
        },
        [] {});
}

void BuildingsSelector::StartBuilding(int level, int building, bool setMoneyToPrice) {
    BlackScreen* fader = Services::blackScreen();
    // Tested before the flag is set, so a call that finds no fader does not use up the map's one
    // start.
    if (starting_ || !fader) {
        return;
    }
    // One start per map: a second tap or a late advert answer while the fade runs starts nothing.
    starting_ = true;
    // Asked for now, the building's parts are made on a worker while the screen goes black.
    if (GameFlow* flow = Services::gameFlow()) {
        flow->PrepareBuilding(level, building);
    }
    engine::Ref<BuildingsSelector> self = this;
    fader->SetBlackScreen(
        [self, level, building, setMoneyToPrice] {
            // Looked up again when the fade calls back, since the map or the record may have gone
            // in the meantime.
            BuildingsSelector* map = self.get();
            GameData* data = map ? map->gameData() : nullptr;
            if (!data) {
                return;
            }
            if (setMoneyToPrice) {
                // Replaces the balance instead of adding to it: with 300 in hand and a price of
                // 1000, the player has 1000 when construction begins. It is set before
                // ConstructBuilding so that the building starts with that amount.
                data->SetMoney(Economics::GetPrice(level, building));
            }
            // The level and the building number are captured by value, so the call after this
            // needs nothing from the map.
            engine::Destroy(map->gameObject());
            Services::gameFlow()->ConstructBuilding(level, building);
        },
        {});
}

namespace {

const char* LookName(SelectionElement::Look look) {
    switch (look) {
        case SelectionElement::Look::Sold:
            return "sold";
        case SelectionElement::Look::ForSale:
            return "forSale";
        case SelectionElement::Look::ByAdvert:
            return "byAdvert";
        default:
            return "outOfReach";
    }
}

}  // namespace

// Reports the map as the player sees it: button states are read from the objects shown, not worked
// out again from the record. Without a record the map entry is null, and without a panel the list
// of buildings is empty.
void BuildingsSelector::Publish(std::vector<Entry>& entries) const {
    const GameData* data = gameData();
    Json map;
    if (data) {
        map["district"] = data->currentDistrictNum;
        map["money"] = data->money();
        Json buildings = Json::array();
        if (SelectorPanel* panel = selectorPanel.get()) {
            for (SelectionElement* entry :
                 panel->gameObject()->GetComponentsInChildren<SelectionElement>()) {
                const std::string name =
                    GameData::IndexesTobuildingName(entry->levelNum, entry->buildingNum);
                Json item;
                item["name"] = name;
                item["look"] = LookName(entry->look());
                item["price"] = Economics::GetPrice(entry->levelNum, entry->buildingNum);
                item["profit"] = data->GetProfit(name);
                // A building without an icon is listed without an alpha value.
                if (entry->container.icon.get()) {
                    item["alpha"] = entry->container.icon->color.a;
                }
                buildings.push_back(std::move(item));
            }
        }
        map["buildings"] = std::move(buildings);
        if (IsShown(container.nextDistrictButton.get())) {
            map["openDistrict"] = {
                {"price",
                 Economics::locationCost[static_cast<size_t>(data->currentDistrictNum - 1)]},
                {"byAdvert", IsShown(container.nextDistrictButtonAdIconSprite.get())}};
        } else {
            map["openDistrict"] = nullptr;
        }
        map["prev"] = IsShown(container.prevButton.get());
        map["next"] = IsShown(container.nextButton.get());
        map["rate"] = IsShown(container.showRateUsButton.get());
    }
    entries.push_back({Place::Map, Json{{"map", std::move(map)}}});
}

// Taps wait until the current panel has stopped animating, which covers the slide after paging. A
// panel without an animator takes them at once.
bool BuildingsSelector::TakesTaps() const {
    SelectorPanel* panel = selectorPanel.get();
    if (!panel) {
        return false;
    }
    const engine::ui::Animator* animator = panel->animator();
    return !animator || !animator->isPlaying();
}

}  // namespace game
