#pragma once

#include <string>
#include <tuple>

#include "engine/engine.h"
#include "game/app/abstract_component_container.h"
#include "game/gameplay/building_model.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class BuildingControl;
class GameData;

// The bar that shows how far the building on the platform has been cleaned, with the ordinal of
// the building within its district on its right and the previous one's on its left. Its first
// half fills with the foam and its second with the water, each against the building's own
// threshold: half full when the foam is complete, full when the building is clean. Shown by each
// new building, hidden by each sale. Its object must be active when the scene starts, so that
// its set-up runs. Build one with content::BuildProgressBar.
class ProgressBarRoot : public engine::Behaviour {
public:
    struct Container : ComponentContainer<Container> {
        engine::Ref<engine::ui::Text> leftNumberTXT;   // the previous building's ordinal, or "-"
        engine::Ref<engine::ui::Text> rightNumberTXT;  // the current building's ordinal
        // A filled image; its fill amount runs from 0 (empty) to 1 (full).
        engine::Ref<engine::ui::Image> progressBarBody;
        auto Members() const { return std::tie(leftNumberTXT, rightNumberTXT, progressBarBody); }
    };

    // Filled in when the bar is built.
    Container container;

    void SubscribeEvents();
    // Shows the bar, numbers it for the building just built (the record already names it) and
    // fills it for that building at once, so its first frame on screen is up to date.
    void SetUpProgressBar(const GameData& gameData, engine::GameObject* buildingObject);
    // How many of the current district's buildings are sold, plus one; which building of the
    // district is on the platform does not matter.
    static int GetBuildingNumInOrder(const GameData& gameData);
    // `percent` from 0 to 100 (not clamped: the image shows more as full).
    void ChangeProgressBar(float percent);

    BuildingModel* buildingModel();
    BuildingModel::BuildingCleaningState cleaningState() {
        return buildingModel()->buildingCleaningState;
    }

protected:
    void Start() override;
    // Every frame while shown and a building is there.
    void Update() override;

private:
    // The fill from the painted shares: each half against the building's threshold.
    void ShowCleaning();
    void OnNewBuildingAppear(engine::GameObject* building);
    void OnBuildingSold(std::string buildingName);

    engine::Ref<BuildingControl> buildingControl;
    engine::Ref<BuildingModel> _buildingModel;
    // The hub outlives the scene (the root survives scene loads): a bar that goes takes its
    // handlers with it.
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
