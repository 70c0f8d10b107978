#pragma once

#include <functional>

#include "engine/engine.h"

namespace game {

// The advert facade. Until the advert network arrives no advert ever fills: a rewarded request
// fails at once, and interstitials and banners show nothing.
class AdManager : public engine::Behaviour {
public:
    // `p` runs when the reward is earned, `_failture` when no advert is ready or the advert
    // closes (so after a watched advert as well, after `p`).
    void ShowRewarded(std::function<void()> p = {}, std::function<void()> _failture = {});
    void ShowInterstitialAd();
    void ShowBanner(bool state);

    // Tests only: the next rewarded requests are watched to the end.
    static inline bool testRewardedWatched = false;
};

}  // namespace game
