#pragma once

#include <string>

#include "engine/engine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class GameData;

// Free money every few minutes. While it waits the button cannot be pressed and its label counts
// down "m:ss"; once the time is up the label hides and a press adds the money, restarts the
// timer and opens the information window. The time of the last grant is the progress record's
// lastShowedOffer, so the timer runs on while the game is closed.
//
//   state     | now vs. lastShowedOffer + period | button        | label
//   waiting   | now <= ...                       | not pressable | shown, updated each second
//   available | now >  ...                       | pressable     | hidden
//
// Checked when it starts and then every second of game time.
class NeedCashButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> timerButtonText;  // the countdown label, set in the scene
    engine::Ref<engine::ui::Button> thisButton;     // the button on the same object

    // The live progress record, or nullptr without a game scene root.
    GameData* gameData() const;
    // When the cash was granted last, on the clock of Util::TimeInSeconds.
    double lastShowedTime() const;

    void CheckButton();
    // Applies `v` (true: can be pressed) when it differs from the button's state, and always
    // refreshes the countdown.
    void SetButton(bool v);
    // The button's tap handler.
    void OnPressButton();

    // "m:ss" for a number of seconds: 4:05, 5:00, 7:30.
    static std::string CountdownText(int secs);

protected:
    void Start() override;

private:
    engine::Routine CheckEverySecond();
    bool Available() const;
};

}  // namespace game
