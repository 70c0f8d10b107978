/*
 * Drives the cleaning progress bar from hub events and the painted shares of the surface. A new
 * building activates the bar, sets its two numbers and binds the building's control; from then on
 * each frame turns the painted ratio and the cleaning state into a fill. A sale deactivates the
 * object but keeps its subscriptions, so the next building can bring it back.
 */
#include "game/gameplay/progress_bar_root.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/game_controller.h"
#include "game/state/game_data.h"
#include "packages/paint/paintable_surface.h"

namespace game {

using State = BuildingModel::BuildingCleaningState;

void ProgressBarRoot::Start() {
    // A missing element is only logged: each one is checked for null again where it is written, so
    // the others keep working.
    if (!container.CheckMembers()) {
        Debug::LogError("Not all elements set up in " + gameObject()->name, false);
    }
    if (!Services::SubscribeWhenHubReady(this,
                                         [this](GameEventsController&) { SubscribeEvents(); })) {
        Debug::LogError("ProgressBarRoot started without a live root: it cannot subscribe");
    }
    ChangeProgressBar(0);
}

// Reads the hub unchecked, so it must run only once the hub is ready. Each call adds another pair
// of handlers.
void ProgressBarRoot::SubscribeEvents() {
    GameEventsController* hub = Services::hub();
    subscriptions_.push_back(
        hub->OnNewBuildingAppearEvent.Subscribe({this, &ProgressBarRoot::OnNewBuildingAppear}));
    subscriptions_.push_back(
        hub->OnBuildingSoldEvent.Subscribe({this, &ProgressBarRoot::OnBuildingSold}));
}

void ProgressBarRoot::OnNewBuildingAppear(engine::GameObject* building) {
    if (const GameData* data = Services::gameData()) {
        SetUpProgressBar(*data, building);
    }
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the sold event hands its name by value
void ProgressBarRoot::OnBuildingSold(std::string /*buildingName*/) {
    gameObject()->SetActive(false);
}

void ProgressBarRoot::SetUpProgressBar(const GameData& gameData,
                                       engine::GameObject* buildingObject) {
    gameObject()->SetActive(true);
    const int n = GetBuildingNumInOrder(gameData);
    if (engine::ui::Text* left = container.leftNumberTXT.get()) {
        left->SetText(n <= 1 ? "-" : std::to_string(n - 1));
    }
    if (engine::ui::Text* right = container.rightNumberTXT.get()) {
        right->SetText(std::to_string(n));
    }
    buildingControl =
        buildingObject ? buildingObject->GetComponentInChildren<BuildingControl>() : nullptr;
    // The bar may come back after its own Update has run in this frame: without this the last
    // building's fill would show for a frame.
    ShowCleaning();
}

// With 2_3 current and 2_1 and 2_5 sold, the count is 2 and the result 3.
int ProgressBarRoot::GetBuildingNumInOrder(const GameData& gameData) {
    int district = 0;
    int building = 0;
    GameData::BuildingNameToIndexes(gameData.currentBuildingName, district, building);
    int sold = 0;
    for (int k = 1; k <= GameData::maxBuildingsOnDistrict; ++k) {
        sold += gameData.IsHouseSold(district, k) ? 1 : 0;
    }
    return sold + 1;
}

void ProgressBarRoot::ChangeProgressBar(float percent) {
    if (engine::ui::Image* body = container.progressBarBody.get()) {
        body->fillAmount = percent / 100.0f;
    }
}

BuildingModel* ProgressBarRoot::buildingModel() {
    if (!_buildingModel && buildingControl) {
        _buildingModel = buildingControl->GetComponent<BuildingModel>();
    }
    return _buildingModel.get();
}

void ProgressBarRoot::Update() {
    ShowCleaning();
}

void ProgressBarRoot::ShowCleaning() {
    // A building without its model cannot be cleaned; there is nothing to show for it.
    if (!buildingControl || !buildingModel()) {
        return;
    }
    const glm::vec4 painted = paint::GetPaintedRatio();
    const float threshold = buildingControl->ptintPercent;
    // cleaningState() dereferences the model without a check; the early return above guarantees
    // there is one.
    switch (cleaningState()) {
        case State::Dirty:
            // The share is a fraction and the threshold a percentage. With a threshold of 80, a
            // red share of 0.4 gives 25 and 0.8 gives 50; 0.9 gives 56.25, since nothing caps this
            // half until the state changes.
            ChangeProgressBar(painted.r * 100.0f / threshold * 100.0f * 0.5f);
            break;
        case State::Foam:
            // Green starts from 50: at the same threshold 0.4 gives 75 and 0.8 gives 100.
            ChangeProgressBar(painted.g * 100.0f / threshold * 100.0f * 0.5f + 50.0f);
            break;
        case State::Clear:
            ChangeProgressBar(100);
            break;
    }
}

}  // namespace game
