/*
 * Runs a rewarded request and a sale report by hand. Without an AdManager it logs the failure
 * itself, so the sale report is sent in either case.
 */
#include "game/services/just_action_debug.h"

#include "game/app/debug.h"
#include "game/app/services.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"

namespace game {

void JustActionDebug::DoAction() {
    Debug::Log("test Ad");
    if (AdManager* adverts = Services::adManager()) {
        adverts->ShowRewarded([] { Debug::Log("Ad success"); }, [] { Debug::Log("Ad fail"); });
    } else {
        Debug::Log("Ad fail");
    }
    AnalyticsManager::OnHouseSold(1, 1);
}

void JustActionDebug::Update() {
    if (engine::Input::GetKeyDown(kKey)) {
        DoAction();
    }
}

}  // namespace game
