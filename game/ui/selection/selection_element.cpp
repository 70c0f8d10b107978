/*
 * Draws one building's entry on the map from the progress record and passes its taps to the map.
 * Init does all the drawing: it works out sold, for sale, by advert or out of reach, then sets
 * panels, picture, texts and background to match. A stored change of the record runs Init again
 * for the same building number. OnTap works out the advert case afresh and does not rely on the
 * look last drawn.
 */
#include "game/ui/selection/selection_element.h"

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/accessibility.h"
#include "game/app/game_events_controller.h"
#include "game/app/game_flow.h"
#include "game/app/resource_manager.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/uisfx_manager.h"
#include "game/state/economics.h"
#include "game/state/game_data.h"
#include "game/ui/selection/buildings_selector.h"

namespace game {

void SelectionElement::Awake() {
    if (GameEventsController* hub = Services::hub()) {
        dataChanged_ =
            hub->OnGameDataChangedEvent.Subscribe({this, &SelectionElement::OnGameDataChanged});
    }
}

void SelectionElement::OnGameDataChanged() {
    if (GameData* data = Services::gameData()) {
        Init(data, buildingNum);
    }
}

// At most one building of a district qualifies: the first unsold one, in building order, priced
// above the money. With 100 in hand, building 1 sold and the next ones at 80, 120 and 200, the
// loop passes 1 and 2 and stops at 3, so 3 gets true and 4 gets false.
bool SelectionElement::ThisElementCanToBeBoughtByAd(const GameData& _gameData, int _levelNum,
                                                    int _buildingNum) {
    if (_gameData.IsHouseSold(_levelNum, _buildingNum) ||
        _gameData.IsMoneyEnoghtForBuy(_levelNum, _buildingNum)) {
        return false;
    }
    for (int h = 1; h <= GameData::maxBuildingsOnDistrict; ++h) {
        if (!_gameData.IsHouseSold(_levelNum, h) &&
            Economics::GetPrice(_levelNum, h) > _gameData.money()) {
            return h == _buildingNum;
        }
    }
    return false;
}

// The entry has to sit beneath the map already, as the map is looked up among its parents. With a
// null record the looks stay as they were and OnTap does no more than click.
void SelectionElement::Init(GameData* _gameData, int i) {
    buildingSelector = gameObject()->GetComponentInParent<BuildingsSelector>();
    gameData = _gameData;
    if (!_gameData) {
        return;
    }
    // The district comes from the record, not from the caller, so a redraw follows whichever
    // district is current then.
    levelNum = _gameData->currentDistrictNum;
    buildingNum = i;
    const std::string name = GameData::IndexesTobuildingName(levelNum, i);
    const int price = Economics::GetPrice(levelNum, buildingNum);
    const bool byAdvert = ThisElementCanToBeBoughtByAd(*_gameData, levelNum, buildingNum);

    glm::vec4 iconColor = container.normalBuildingSpriteColor;
    if (_gameData->IsHouseSold(levelNum, buildingNum)) {
        look_ = Look::Sold;
        Util::Show(container.profitPanel, true);
        Util::Show(container.soldPanel, true);
        Util::Show(container.PricePanel, false);
        iconColor.a = kSoldIconAlpha;
    } else {
        Util::Show(container.profitPanel, false);
        Util::Show(container.soldPanel, false);
        Util::Show(container.PricePanel, true);
        // The advert entry counts as reachable though its price is above the money, so its picture
        // stays bright.
        const bool reachable = _gameData->money() >= price || byAdvert;
        look_ = byAdvert ? Look::ByAdvert : reachable ? Look::ForSale : Look::OutOfReach;
        iconColor = reachable ? container.normalBuildingSpriteColor
                              : container.darkBuildingSpriteColoraddOfferColor;
        iconColor.a = 1.0f;
    }
    if (engine::ui::Image* icon = container.icon.get()) {
        icon->color = iconColor;
    }
    if (engine::ui::Text* profit = container.profitText.get()) {
        const int amount = _gameData->GetProfit(name);
        profit->SetText(Util::ToMoneyFormat(amount));
        // A profit of exactly zero takes the gain colour.
        profit->color = amount < 0 ? container.profitLossColor : container.profitGainColor;
    }
    if (container.priceToBuyTXT.get()) {
        container.priceToBuyTXT->SetText(Util::ToMoneyFormat(price));
    }
    if (engine::ui::Image* icon = container.icon.get()) {
        ResourceManager* loader = ResourceManager::instance.get();
        icon->sprite = loader ? loader->GetResourceItemAsObject("UI/BuildingsIcons/bi" + name)
                                    .As<engine::Sprite>()
                              : nullptr;
    }
    if (engine::ui::Image* background = container.rootPanel.get()) {
        // Without a patterned sprite the colour-safe option has no effect here, and the ordinary
        // advert colour is used.
        const bool safe = Accessibility::Current().colorSafeBar && safeLooks.addOfferSprite;
        background->color = byAdvert ? (safe ? safeLooks.addOfferColor : container.addOfferColor)
                                     : container.normalOfferColor;
        if (safeLooks.plainSprite) {
            // Set on each redraw, so that an entry that stops being the advert one loses the
            // pattern.
            background->sprite =
                safe && byAdvert ? safeLooks.addOfferSprite : safeLooks.plainSprite;
        }
    }
    Util::Show(container.AdIcon, byAdvert);
}

void SelectionElement::OnTap() {
    UISFXManager::ClickSound();
    if (!gameData || gameData->IsHouseSold(levelNum, buildingNum)) {
        return;
    }
    BuildingsSelector* map = buildingSelector.get();
    if (!map) {
        return;
    }
    // An out-of-reach entry goes the same way as an affordable one, so the answer to that tap is
    // the map's.
    if (ThisElementCanToBeBoughtByAd(*gameData, levelNum, buildingNum)) {
        map->OnBuildingTapBuyByAd(levelNum, buildingNum);
    } else {
        map->OnBuildingTap(levelNum, buildingNum);
    }
}

}  // namespace game
