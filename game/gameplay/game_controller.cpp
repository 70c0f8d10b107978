#include "game/gameplay/game_controller.h"

#include "game/app/black_screen.h"
#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/scene_root_container.h"
#include "game/app/services.h"
#include "game/audio/audio_setting.h"
#include "game/audio/device_vibration_manager.h"
#include "game/gameplay/building_factory.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/ui/dialogs/campaign_ending.h"
#include "game/ui/ui_controller.h"

namespace game {

GameController::GameController() : gameData_(GameData::LoadGameData()) {
    // Made before the scene's audio objects wake, so that nothing sounds on a guess.
    AudioSetting::Follow(*gameData_);
    // The root owns this controller and hosts the wait, so `this` outlives it.
    if (!Services::SubscribeWhenHubReady(nullptr,
                                         [this](GameEventsController&) { SubscribeEvents(); })) {
        Debug::LogError("GameController made without a live root: it cannot subscribe to the hub");
    }
}

void GameController::SubscribeEvents() {
    GameEventsController* hub = Services::hub();
    hub->OnClearCompleteEvent.AddListener({this, &GameController::OnClearComplete});
    hub->OnFoamCompleteEvent.AddListener({this, &GameController::OnFoamComplete});
    hub->OnNewBuildingAppearEvent.AddListener({this, &GameController::OnBuildingAppear});
    hub->OnBuildingSoldEvent.AddListener({this, &GameController::BuildingSold});
    hub->OnControllsTurnEvent.AddListener({this, &GameController::OnControllsTurn});
}

void GameController::Start() {
    if (!gameData_->currentSettings().adDisabled) {
        ShowBanner();
    }
    // A building left half-washed in an earlier run is not resumed.
    if (gameData_->IsHouseSold(1, 1)) {
        ShowSelector();
        // Finished in an earlier run that ended before its ending showed.
        CampaignEnding::ShowIfDue(*gameData_);
        return;
    }
    ConstructBuilding(1, 1);
}

void GameController::PrepareStart() {
    if (!gameData_->IsHouseSold(1, 1)) {
        PrepareBuilding(1, 1);
    }
}

void GameController::ConstructBuilding(int level, int buildingIndex) {
    BuildingFactory factory(level, buildingIndex,
                            SceneRootContainer::Instance()->objectPositions().buildingsRoot);
    // Before Build: its subscribers already see the new building's name.
    gameData_->currentBuildingName = GameData::IndexesTobuildingName(level, buildingIndex);
    currentBuilding = factory.Build();
}

void GameController::PrepareBuilding(int level, int buildingIndex) {
    engine::Assets::Find<engine::ObjectTemplate>(
        BuildingFactory::TemplatePath(level, buildingIndex));
}

void GameController::OnBuildingAppear(engine::GameObject* /*building*/) {
    Services::hub()->TurnControls(true);
}

void GameController::OnFoamComplete() {
    int level = 0;
    int buildingIndex = 0;
    GameData::BuildingNameToIndexes(gameData_->currentBuildingName, level, buildingIndex);
    // The advert setting is not asked here: it only keeps the banner away.
    if (ShowsInterstitialAfterFoam(level, buildingIndex)) {
        ShowInterstitialAd();
    }
    TriggerSuccessVibration();
}

void GameController::OnClearComplete() {
    TriggerSuccessVibration();
    Services::hub()->TurnControls(false);
    ShowBuyDialogue();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the sold event hands its name by value
void GameController::BuildingSold(std::string buildingName) {
    gameData_->SetSoldBuilding(buildingName);
    Services::blackScreen()->SetBlackScreen(
        [this] { OnSoldBuildingBlack(); },
        [this, buildingName] { OnSoldBuildingClear(buildingName); });
}

void GameController::OnSoldBuildingBlack() {
    if (engine::GameObject* building = currentBuilding.get()) {
        engine::Destroy(building);
    }
}

void GameController::OnSoldBuildingClear(const std::string& buildingName) {
    ShowSelector();
    int level = 0;
    int buildingIndex = 0;
    GameData::BuildingNameToIndexes(buildingName, level, buildingIndex);
    ReportHouseSold(level, buildingIndex);
    if (OpensRateUsAfterSale(level, buildingIndex, gameData_->gameRated())) {
        OpenRateUsWindow();
    }
    CampaignEnding::ShowIfDue(*gameData_);
}

void GameController::ChangeMoney(int v) {
    gameData_->ChangeMoney(v);
}

void GameController::AddProfitToList(const std::string& builingsNum, int profit) {
    gameData_->AddProfitToList(builingsNum, profit);
}

bool GameController::ShowsInterstitialAfterFoam(int level, int buildingIndex) {
    return !(level == 1 && buildingIndex < 4);
}

bool GameController::OpensRateUsAfterSale(int level, int buildingIndex, int gameRated) {
    return level == 1 && buildingIndex == 2 && gameRated <= 0;
}

// Through the wrapper, which the advert facade has made before the first frame.
void GameController::ShowBanner() {
    AdManager* adverts = Services::adManager();
    if (adverts && adverts->adNetworkWrapper) {
        adverts->adNetworkWrapper->ShowBanner();
    }
}

void GameController::ShowInterstitialAd() {
    if (AdManager* adverts = Services::adManager()) {
        adverts->ShowInterstitialAd();
    }
}

void GameController::TriggerSuccessVibration() {
    DeviceVibrationManager::TriggerSuccess();
}

// The switchboard's screens; a scene without a switchboard shows none of them.
void GameController::ShowSelector() {
    if (UIController* ui = Services::ui()) {
        ui->ShowSelector();
    }
}

void GameController::ShowBuyDialogue() {
    if (UIController* ui = Services::ui()) {
        ui->ShowBuyDialogue();
    }
}

void GameController::ReportHouseSold(int level, int buildingIndex) {
    AnalyticsManager::OnHouseSold(level, buildingIndex);
}

void GameController::OpenRateUsWindow() {
    if (UIController* ui = Services::ui()) {
        ui->RateUsWindow();
    }
}

}  // namespace game
