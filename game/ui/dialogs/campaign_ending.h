#pragma once

#include <string>

#include "engine/engine.h"
#include "game/ui/abstract_modal_window.h"

namespace engine::ui {
class Text;
}

namespace game {

class GameData;

// The campaign's closing celebration: once every building of every district is sold, a window
// over the district map shows the totals (houses washed, money earned by the sales, the best
// sale). Its button closes it and leaves the map as it was, for looking back through the
// districts. It is shown once: that it was is the preferences entry kPrefsKey beside the progress
// record, so the record's stored form stays the one existing saves hold.
//
//   moment                          | ending not shown yet        | shown before
//   the last building's sale clears | window opens, entry stored  | nothing
//   a start with everything sold    | window opens, entry stored  | nothing
//   the button                      | window closes (the map stays)
class CampaignEnding : public AbstractModalWindow {
public:
    static constexpr const char* kPrefsKey = "campaignEnding";
    static constexpr const char* kShown = "shown";

    struct Totals {
        int housesWashed = 0;
        int moneyEarned = 0;  // the sum of the sales' profits, losses included
        int bestSale = 0;     // the largest profit of one sale
        std::string bestBuilding;
    };

    engine::Ref<engine::ui::Text> housesTXT;  // all set in the template
    engine::Ref<engine::ui::Text> moneyTXT;
    engine::Ref<engine::ui::Text> bestTXT;

    // Every building of the 12 districts sold.
    static bool IsCampaignComplete(const GameData& data);
    static Totals TotalsOf(const GameData& data);
    static bool WasShown();
    // Opens the window through the switchboard when the campaign is complete and its ending was
    // never shown, and stores that it was; the window, or nullptr when nothing opened.
    static CampaignEnding* ShowIfDue(const GameData& data);

    // Shows `totals` (again on every change of language).
    void Fill(const Totals& totals);
    // Bound to its button: the click, then the base's Close.
    void CloseButtonPressed();
    const Totals& totals() const { return totals_; }

protected:
    // "houses", "money", "best", "bestBuilding": the totals shown.
    void WindowState(Json& state) const override;
    void Start() override;

private:
    void ShowTexts();

    Totals totals_;
    engine::Subscription languageChanged_;
};

}  // namespace game
