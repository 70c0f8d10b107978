#include "game/services/analytics_manager.h"

namespace game {

void AnalyticsManager::Initialize(std::function<void(bool)> /*onInitalized*/) {}

void AnalyticsManager::OnAdShowed() {}

void AnalyticsManager::OnRewardedShowed() {}

void AnalyticsManager::OnHouseSold(int /*_district*/, int /*_building*/) {}

}  // namespace game
