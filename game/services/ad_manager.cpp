#include "game/services/ad_manager.h"

#include "game/app/debug.h"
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
