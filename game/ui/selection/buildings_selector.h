#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "game/app/published_screen.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class GameData;
class SelectorPanel;

// The district map: one district's six buildings on a panel, the money, the district number,
// paging between open districts, opening the next district (with money strictly above its
// price, else by a rewarded advert) and starting a building behind a fade. Made by the
// switchboard; redraws its buttons on every stored change of the record.
class BuildingsSelector : public engine::Behaviour, public PublishedScreen {
public:
    // {"map": {"district", "money", "buildings": [{"name", "look", "price", "profit", "alpha"}],
    // "openDistrict": {"price", "byAdvert"} or null, "prev", "next", "rate"}}, the looks "sold",
    // "forSale", "byAdvert" and "outOfReach"; {"map": null} without a progress record.
    void Publish(std::vector<Entry>& entries) const override;
    // Once its panel is there and has slid in.
    bool TakesTaps() const override;

    struct Container {
        engine::Ref<engine::ui::Button> prevButton;
        engine::Ref<engine::ui::Button> nextButton;
        engine::Ref<engine::ui::Text> districtNumTXT;
        engine::Ref<engine::Transform> moneyRoot;  // its animator has "Shake"
        engine::Ref<engine::ui::Text> moneyText;
        engine::Ref<engine::Transform> storageTransform;  // parent of the panel
        engine::Ref<engine::ui::Text> nextDistrictPrice;
        engine::Ref<engine::ui::Button> nextDistrictButton;
        glm::vec4 normalColor{1};
        glm::vec4 adColor{1};
        engine::Ref<engine::ui::Image> nextDistrictButtonBodySprite;
        engine::Ref<engine::ui::Image> nextDistrictButtonAdIconSprite;
        engine::Ref<engine::ui::Button> showRateUsButton;
    };

    engine::Ref<SelectorPanel> selectorPanel;
    std::shared_ptr<engine::ObjectTemplate> selectorPanelTemplate;
    // The confetti and sweep over the map when a district opens.
    std::shared_ptr<engine::ObjectTemplate> openingTemplate;
    Container container;

    static constexpr float kPanelCloseDelay = 1.0f;

    // The live record; nullptr without a game controller.
    GameData* gameData() const;

    void OnPreviousDistrict();
    void OnNextDistrict();
    void BuyDistrict();
    void OnShowRateUsButtonPressed();
    // From the entries; districts and buildings count from 1.
    void OnBuildingTap(int _levelNum, int _buildingNum);
    void OnBuildingTapBuyByAd(int _levelNum, int _buildingNum);

    void CheckButtons();
    static bool IsAllBuildingsClearOnDistrict(const GameData& data, int _districtNum);

protected:
    void Start() override;

private:
    void InstantiateSelectorPanel();
    // OnNextDistrict without its click.
    void PageToNextDistrict();
    // Opens the district after the one shown and leaves `moneyLeft`, in one save, then pages to it.
    void OpenNextDistrict(int moneyLeft);
    // Fades to black; at black the map goes and the building is built.
    void StartBuilding(int level, int building, bool setMoneyToPrice);

    engine::Subscription dataChanged_;
    engine::Subscription languageChanged_;
    bool starting_ = false;
};

}  // namespace game
