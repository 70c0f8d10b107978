/*
 * Sends each game report down two independent paths, the engine's analytics service and the
 * analytics SDK, and flushes the SDK's buffer when focus is lost. Reports do not check
 * isInitialized; Initialize matters for the flag, the callback and the focus subscription.
 */
#include "game/services/analytics_manager.h"

#include "engine/analytics/analytics_service.h"
#include "engine/core/engine.h"
#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "packages/analytics/analytics_sdk.h"

namespace game {

namespace {

engine::AnalyticsService& EngineAnalytics() {
    return engine::Engine::Get().Service<engine::AnalyticsService>();
}

// Gaining focus is ignored. The buffer goes out on the loss, since the application may be closed
// while in the background.
void OnFocus(bool hasFocus) {
    if (!hasFocus) {
        analytics::AnalyticsSdk::Instance().SendEventsBuffer();
    }
}

}  // namespace

void AnalyticsManager::Initialize(const std::function<void(bool)>& onInitalized) {
    isInitialized = true;
    if (onInitalized) {
        onInitalized(true);
    }
    // A missing hub costs only the flush on focus loss: the flag is already set, the callback has
    // run, and reports still work.
    if (GameEventsController* hub = Services::hub()) {
        hub->OnGetApplicationFocus.AddListener(OnFocus);
    } else {
        Debug::LogError("AnalyticsManager: no event hub to hear focus changes from");
    }
}

void AnalyticsManager::Report(const char* name) {
    EngineAnalytics().CustomEvent(name);
    analytics::AnalyticsSdk::Instance().ReportEvent(name);
}

void AnalyticsManager::OnAdShowed() {
    Report("AD_Showed");
}

void AnalyticsManager::OnRewardedShowed() {
    Report("Rewarded_AD_Showed");
}

void AnalyticsManager::OnHouseSold(int _district, int _building) {
    // One number carries both: district 2, building 3 gives 23. It can be split again only while
    // buildings stay below 10, since (1, 12) and (2, 2) both give 22.
    const analytics::Parameters params{{"building", _building + _district * 10}};
    const engine::AnalyticsResult result = EngineAnalytics().CustomEvent("House_Sold", params);
    if (result == engine::AnalyticsResult::Ok) {
        Debug::Log("Ok");
    } else {
        Debug::Log(std::string("The error is ") + engine::AnalyticsResultName(result));
    }
    analytics::AnalyticsSdk::Instance().ReportEvent("House_Sold", params);
}

}  // namespace game
