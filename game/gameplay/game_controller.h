#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/app/game_flow.h"
#include "game/state/game_data.h"

namespace game {

// Strings one building's life together and owns the player's progress record, which every part
// reaches as Services::gameData() (the flow itself as Services::gameFlow()). A plain object made by
// the root's initializer, before the event hub exists; it lives as long as the root.
//
//   moment                    | what the controller does
//   Start (root's sequence)   | banner unless adverts are off; the map if 1_1 is sold, else 1_1
//   new building appeared     | controls on
//   foam complete             | interstitial (not for 1_1 to 1_3), success vibration
//   clear complete            | success vibration, controls off, the sale dialogue
//   building sold             | record the sale; fade: at black the building goes, once clear
//                             | the map, the sale report, maybe the rate-us window
//
class GameController : public GameFlow {
public:
    // Loads the record (or starts a fresh one), hands its sound and vibration settings on to the
    // engine's audio and the haptics, now and on every change (AudioSetting), and asks the root
    // to subscribe this controller to the hub in the first frame step in which the hub is there.
    // Must be made while the root is live (inside its initializer); without one it logs an error
    // and never subscribes.
    GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    GameData& gameData() const override { return *gameData_; }
    bool IsControlsActive() const override { return isControlsActive; }

    void SubscribeEvents();

    // Called by the root's start sequence, after the first frame, once subscribed.
    void Start();
    // Has the building Start will put up made ahead (PrepareBuilding), when it is one.
    void PrepareStart();
    // Names the building "{level}_{buildingIndex}" in the record (in memory only) and builds it
    // under the scene's building root; the hub's new-building subscribers see the new name.
    void ConstructBuilding(int level, int buildingIndex) override;
    void PrepareBuilding(int level, int buildingIndex) override;

    void OnBuildingAppear(engine::GameObject* building);
    void OnFoamComplete();
    void OnClearComplete();
    // Records the sale and removes the building behind a fade. Needs the scene's fader.
    void BuildingSold(std::string buildingName);

    void ChangeMoney(int v) override;
    void AddProfitToList(const std::string& builingsNum, int profit) override;

    // Foam on the first three buildings of district 1 asks for no interstitial.
    static bool ShowsInterstitialAfterFoam(int level, int buildingIndex);
    // Selling 1_2 before the player has rated the game opens the rate-us window.
    static bool OpensRateUsAfterSale(int level, int buildingIndex, int gameRated);

private:
    std::unique_ptr<GameData> gameData_;
    engine::Ref<engine::GameObject> currentBuilding;

public:
    // The last value raised on OnControllsTurnEvent; read directly by the options panel and
    // the sound enabler.
    bool isControlsActive = false;

private:
    void OnControllsTurn(bool v) { isControlsActive = v; }
    void OnSoldBuildingBlack();
    void OnSoldBuildingClear(const std::string& buildingName);

    // The steps that reach other services (adverts, analytics) or ones the game does not have yet.
    void ShowBanner();
    void ShowInterstitialAd();
    void TriggerSuccessVibration();
    void ShowSelector();
    void ShowBuyDialogue();
    void ReportHouseSold(int level, int buildingIndex);
    void OpenRateUsWindow();
};

}  // namespace game
