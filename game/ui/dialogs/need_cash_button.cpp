#include "game/ui/dialogs/need_cash_button.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/debug.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/uisfx_manager.h"
#include "game/localization/localization.h"
#include "game/state/constants.h"
#include "game/state/game_data.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// The waiting time's seconds left, whole seconds toward zero. A clock moved years away must not
// overflow the conversion.
int SecondsLeft(double since) {
    const double left = std::trunc(static_cast<double>(Constants::needCashTimePeriod) - since);
    const double bound = std::numeric_limits<int>::max() / 2.0;
    return static_cast<int>(std::clamp(left, -bound, bound));
}

}  // namespace

GameData* NeedCashButton::gameData() const {
    return Services::gameData();
}

double NeedCashButton::lastShowedTime() const {
    const GameData* data = gameData();
    return data ? data->lastShowedOffer() : 0.0;
}

void NeedCashButton::Start() {
    thisButton = GetComponent<engine::ui::Button>();
    if (!thisButton.get() || !timerButtonText.get()) {
        Debug::LogError("The timed cash button lacks its button or label in " + gameObject()->name);
        return;
    }
    // Always a change, so the label's visibility matches the button before the first check.
    SetButton(!thisButton->interactable);
    StartRoutine(CheckEverySecond());
}

engine::Routine NeedCashButton::CheckEverySecond() {
    for (;;) {
        CheckButton();
        co_await engine::WaitForSeconds(1.0f);
    }
}

bool NeedCashButton::Available() const {
    return Util::TimeInSeconds() >
           lastShowedTime() + static_cast<double>(Constants::needCashTimePeriod);
}

void NeedCashButton::CheckButton() {
    SetButton(Available());
}

void NeedCashButton::SetButton(bool v) {
    if (!thisButton.get() || !timerButtonText.get()) {
        return;
    }
    if (v != thisButton->interactable) {
        thisButton->interactable = v;
        timerButtonText->gameObject()->SetActive(!v);
    }
    timerButtonText->SetText(CountdownText(SecondsLeft(Util::TimeInSeconds() - lastShowedTime())));
}

void NeedCashButton::OnPressButton() {
    UISFXManager::ClickSound();
    GameData* data = gameData();
    // The button stays pressable until the next check; a second tap in that second grants
    // nothing more.
    if (!data || !Available()) {
        return;
    }
    {
        // Taken and paid in one save: a restart never finds the time taken without the money.
        GameData::Booking booking(*data);
        data->SetLastShowedOffer(Util::TimeInSeconds());
        data->ChangeMoney(Constants::needCashAmmount);
    }
    if (UIController* ui = Services::ui()) {
        ui->InfoModalWindowShow(
            Localization::Format("Great", {}),
            Localization::Format("YouHaveEarned", {std::to_string(Constants::needCashAmmount)}));
    }
}

std::string NeedCashButton::CountdownText(int secs) {
    const int minutes = secs / 60;
    const int seconds = secs % 60;
    // At least two digits for the seconds, the sign in front of them.
    return fmt::format("{}:{}{:02}", minutes, seconds < 0 ? "-" : "", std::abs(seconds));
}

}  // namespace game
