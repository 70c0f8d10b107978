/*
 * Passes the game's advert requests on to the network wrapper, noting each full-screen request and
 * reporting to analytics. The wrapper is made in Awake and used unchecked afterwards, so requests
 * must come after it. Update compares whether an advert is on screen with what it last saw and
 * switches the player's controls when that changes.
 */
#include "game/services/ad_manager.h"

#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/services/analytics_manager.h"
#include "game/state/game_data.h"

namespace game {

namespace {

// Records that an advert was asked for, whatever comes of it.
void NoteRequest(const char* unit) {
    engine::Engine::Get().outsideCalls.Record(
        {{"advert", {{"unit", unit}, {"what", "requested"}}}});
}

}  // namespace

void AdManager::Awake() {
    // A wrapper set beforehand is kept.
    if (!adNetworkWrapper) {
        adNetworkWrapper = std::make_unique<AdNetworkWrapper>();
    }
}

void AdManager::Update() {
    const bool onScreen = ads::AdNetwork::Instance().showing().has_value();
    // Without this, the second frame of an advert would find the controls off and forget that they
    // were turned off here.
    if (onScreen == advertOnScreen_) {
        return;
    }
    advertOnScreen_ = onScreen;
    GameFlow* game = Services::gameFlow();
    GameEventsController* hub = Services::hub();
    if (!game || !hub) {
        return;
    }
    const GameFlow& flow = *game;
    if (onScreen) {
        // Remembers whether the controls were on, so that closing the advert does not turn on
        // controls that were off before it.
        controlsHeld_ = flow.IsControlsActive();
        if (controlsHeld_) {
            hub->TurnControls(false);
        }
    } else if (controlsHeld_) {
        controlsHeld_ = false;
        if (!flow.IsControlsActive()) {
            hub->TurnControls(true);
        }
    }
}

void AdManager::ShowRewardedOrFail(std::function<void()> success, std::function<void()> failure) {
    if (AdManager* ads = Services::adManager()) {
        ads->ShowRewarded(std::move(success), std::move(failure));
    } else if (failure) {
        failure();
    }
}

void AdManager::ShowRewarded(std::function<void()> p, std::function<void()> _failture) {
    Debug::Log("Ad Starts");
    NoteRequest("rewarded");
    // Wraps `p` so that the report is sent first, and sent even when `p` is empty.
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

void AdManager::Publish(std::vector<Entry>& entries) const {
    const ads::AdNetwork* network = engine().FindService<ads::AdNetwork>();
    if (!network || !network->showing()) {
        return;
    }
    const bool rewarded = *network->showing() == ads::AdKind::Rewarded;
    entries.push_back(
        {Place::Advert, Json{{"advert", {{"kind", rewarded ? "rewarded" : "interstitial"}}}}});
}

}  // namespace game
