#include "game/services/ad_manager.h"

#include "game/app/debug.h"
#include "game/app/main.h"
#include "game/gameplay/game_controller.h"
#include "game/services/analytics_manager.h"

namespace game {

namespace {

void NoteRequest(const char* unit) {
    engine::Engine::Get().outsideCalls.Record(
        {{"advert", {{"unit", unit}, {"what", "requested"}}}});
}

}  // namespace

void AdManager::Awake() {
    if (!adNetworkWrapper) {
        adNetworkWrapper = std::make_unique<AdNetworkWrapper>();
    }
}

void AdManager::Update() {
    const bool onScreen = ads::AdNetwork::Instance().showing().has_value();
    if (onScreen == advertOnScreen_) {
        return;
    }
    advertOnScreen_ = onScreen;
    Main* root = Main::instance();
    GameEventsController* hub = Main::gameEventsController();
    if (!root || !root->components || !root->components->gameController || !hub) {
        return;
    }
    GameController& flow = *root->components->gameController;
    if (onScreen) {
        controlsHeld_ = flow.isControlsActive;
        if (controlsHeld_) {
            hub->TurnControls(false);
        }
    } else if (controlsHeld_) {
        controlsHeld_ = false;
        if (!flow.isControlsActive) {
            hub->TurnControls(true);
        }
    }
}

void AdManager::ShowRewarded(std::function<void()> p, std::function<void()> _failture) {
    Debug::Log("Ad Starts");
    NoteRequest("rewarded");
    auto success = [p = std::move(p)] {
        AnalyticsManager::OnRewardedShowed();
        if (p) {
            p();
        }
    };
    adNetworkWrapper->ShowRewarded(std::move(success), std::move(_failture));
}

void AdManager::ShowInterstitialAd() {
    Debug::Log("Short Ad has been showed");
    NoteRequest("interstitial");
    adNetworkWrapper->ShowInterstitial();
    AnalyticsManager::OnAdShowed();
}

void AdManager::ShowBanner(bool state) {
    if (state) {
        adNetworkWrapper->ShowBanner();
    } else {
        adNetworkWrapper->HideBanner();
    }
}

}  // namespace game
