#pragma once

#include <functional>

namespace game {

// The game's three reports, each sent to the engine's analytics service and to the analytics
// SDK alike; and a send of the SDK's buffer whenever the application loses focus.
//   "AD_Showed"            every interstitial request, shown or not
//   "Rewarded_AD_Showed"   a rewarded advert granted its reward
//   "House_Sold"           {"building": district x 10 + building}
class AnalyticsManager {
public:
    static inline bool isInitialized = false;

    // Once, at the end of the root's initializer: marks the reports ready, calls back with true,
    // and subscribes the focus handler to the hub (which must exist by then).
    static void Initialize(const std::function<void(bool)>& onInitalized = {});
    static void OnAdShowed();
    static void OnRewardedShowed();
    // Logs "Ok", or "The error is " and the result's name when the engine's service refuses;
    // the SDK gets the report either way.
    static void OnHouseSold(int _district, int _building);

private:
    static void Report(const char* name);
};

}  // namespace game
