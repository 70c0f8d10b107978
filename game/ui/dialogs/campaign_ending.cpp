/*
 * Decides whether the closing window is due, sums up the sales and fills the window. ShowIfDue is
 * the way in: it checks the stored entry and the sold buildings, gets the window from the UI
 * controller, passes it the totals and only then stores that it was shown. The window keeps these
 * totals in totals_, from which both its labels and its published state are made, so a change of
 * language redraws them without reading the progress record again.
 */
#include "game/ui/dialogs/campaign_ending.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/app/debug.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/uisfx_manager.h"
#include "game/localization/localization.h"
#include "game/state/game_data.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* l = label.get()) {
        l->SetText(text);
    }
}

}  // namespace

bool CampaignEnding::IsCampaignComplete(const GameData& data) {
    // Districts and buildings count from 1, and the first unsold one ends the search.
    for (int d = 1; d <= GameData::maxDistrictsCount; ++d) {
        for (int b = 1; b <= GameData::maxBuildingsOnDistrict; ++b) {
            if (!data.IsHouseSold(d, b)) {
                return false;
            }
        }
    }
    return true;
}

CampaignEnding::Totals CampaignEnding::TotalsOf(const GameData& data) {
    Totals totals;
    // Summed in 64 bits so that large profits do not overflow before the clamp: a sum of
    // 3,000,000,000 is reported as 2,147,483,647.
    int64_t earned = 0;
    bool first = true;
    for (int d = 1; d <= GameData::maxDistrictsCount; ++d) {
        for (int b = 1; b <= GameData::maxBuildingsOnDistrict; ++b) {
            if (!data.IsHouseSold(d, b)) {
                continue;
            }
            const std::string name = GameData::IndexesTobuildingName(d, b);
            const int profit = data.GetProfit(name);
            ++totals.housesWashed;
            earned += profit;
            // The first sale is taken whatever its profit, so losses alone still give a best: -300
            // then -120 ends at -120, where a start from 0 would keep 0 and no name. On a tie the
            // earlier building stays.
            if (first || profit > totals.bestSale) {
                totals.bestSale = profit;
                totals.bestBuilding = name;
                first = false;
            }
        }
    }
    // Shown as money is: an amount beyond the int range stops at its end.
    totals.moneyEarned = static_cast<int>(std::clamp<int64_t>(
        earned, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return totals;
}

bool CampaignEnding::WasShown() {
    return engine::PlayerPrefs::GetString(kPrefsKey) == kShown;
}

CampaignEnding* CampaignEnding::ShowIfDue(const GameData& data) {
    if (WasShown() || !IsCampaignComplete(data)) {
        return nullptr;
    }
    UIController* ui = Services::ui();
    engine::GameObject* window = ui ? ui->CampaignEndingWindow() : nullptr;
    auto* ending = window ? window->GetComponent<CampaignEnding>() : nullptr;
    // Returning before the entry is stored leaves the ending due, so a later call can still show
    // it.
    if (!ending) {
        return nullptr;
    }
    ending->Fill(TotalsOf(data));
    // A write that fails is logged by the store and tried again with the next save.
    engine::PlayerPrefs::SetString(kPrefsKey, kShown);
    static_cast<void>(engine::PlayerPrefs::Save());
    Debug::Log("campaign complete: the ending is shown");
    return ending;
}

void CampaignEnding::Start() {
    languageChanged_ =
        Localization::OnLanguageChange().Subscribe({this, &CampaignEnding::ShowTexts});
}

void CampaignEnding::Fill(const Totals& totals) {
    totals_ = totals;
    ShowTexts();
}

void CampaignEnding::ShowTexts() {
    SetText(housesTXT,
            Localization::Format("EndingHouses", {std::to_string(totals_.housesWashed)}));
    SetText(moneyTXT,
            Localization::Format("EndingMoney", {Util::ToMoneyFormat(totals_.moneyEarned)}));
    SetText(bestTXT, Localization::Format("EndingBest", {Util::ToMoneyFormat(totals_.bestSale),
                                                         totals_.bestBuilding}));
}

void CampaignEnding::CloseButtonPressed() {
    UISFXManager::ClickSound();
    Close();
}

// Plain numbers, unlike the labels, so they do not depend on the language or the money format.
void CampaignEnding::WindowState(Json& state) const {
    state["houses"] = totals_.housesWashed;
    state["money"] = totals_.moneyEarned;
    state["best"] = totals_.bestSale;
    state["bestBuilding"] = totals_.bestBuilding;
}

}  // namespace game
