#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/engine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class BuildingsSelector;
class GameData;

// One building on the map, in one of four looks:
//   look       | when                                          | shows
//   sold       | sold                                          | profit (its colour a gain's or a
//              |                                               | loss's), sold marker, picture 0.6
//   for sale   | price <= money                                | price, picture in full colour
//   by advert  | the district's first unsold one above money   | price, advert marker and colour
//   out of reach | any other unsold one                        | price, darkened picture
// A tap asks the map to start it (by advert for the advert one). Redraws on every stored change
// of the record.
class SelectionElement : public engine::Behaviour {
public:
    struct Container {
        engine::Ref<engine::ui::Image> rootPanel;
        engine::Ref<engine::ui::Image> profitPanel;
        engine::Ref<engine::ui::Text> profitText;
        engine::Ref<engine::ui::Image> soldPanel;
        engine::Ref<engine::ui::Image> icon;
        engine::Ref<engine::ui::Image> PricePanel;
        engine::Ref<engine::ui::Image> AdIcon;
        engine::Ref<engine::ui::Text> priceToBuyTXT;
        glm::vec4 normalOfferColor{1};
        glm::vec4 addOfferColor{1};
        glm::vec4 normalBuildingSpriteColor{1};
        glm::vec4 darkBuildingSpriteColoraddOfferColor{1};
        // The sold building's profit: a gain (or nothing), or a loss.
        glm::vec4 profitGainColor{1};
        glm::vec4 profitLossColor{1};
    };
    enum class Look { Sold, ForSale, ByAdvert, OutOfReach };
    // The colour-safe looks (the accessibility option): the advert entry's background brighter
    // than the others' and patterned, so that it stands out without telling hues apart.
    struct SafeLooks {
        glm::vec4 addOfferColor{1};
        std::shared_ptr<engine::Sprite> addOfferSprite;  // patterned
        std::shared_ptr<engine::Sprite> plainSprite;     // the background's own
    };

    Container container;
    SafeLooks safeLooks;
    GameData* gameData = nullptr;
    int levelNum = 0;
    int buildingNum = 0;
    engine::Ref<BuildingsSelector> buildingSelector;

    static constexpr float kSoldIconAlpha = 0.6f;

    void Init(GameData* _gameData, int i);
    void OnGameDataChanged();
    // Bound to the entry's button.
    void OnTap();

    Look look() const { return look_; }

    static bool ThisElementCanToBeBoughtByAd(const GameData& _gameData, int _levelNum,
                                             int _buildingNum);

protected:
    void Awake() override;

private:
    engine::Subscription dataChanged_;
    Look look_ = Look::OutOfReach;
};

}  // namespace game
