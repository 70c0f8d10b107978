#pragma once

#include <functional>

namespace game {

// The analytics reports. Until the analytics SDK arrives they go nowhere.
class AnalyticsManager {
public:
    static void Initialize(std::function<void(bool)> onInitalized = {});
    static void OnAdShowed();
    static void OnRewardedShowed();
    static void OnHouseSold(int _district, int _building);
};

}  // namespace game
