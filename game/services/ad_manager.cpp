#include "game/services/ad_manager.h"

namespace game {

void AdManager::ShowRewarded(std::function<void()> p, std::function<void()> _failture) {
    if (testRewardedWatched && p) {
        p();
    }
    if (_failture) {
        _failture();
    }
}

void AdManager::ShowInterstitialAd() {}

void AdManager::ShowBanner(bool /*state*/) {}

}  // namespace game
