#include "game/ui/dialogs/options_panel.h"

#include "engine/ui/slider.h"

#include "game/app/game_events_controller.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/state/game_data.h"

namespace game {

void OptionsPanel::Awake() {
    // Made with the game scene's canvas, after its root: the hub is there.
    if (GameEventsController* hub = Services::hub()) {
        subscriptions_.push_back(
            hub->OnControllsTurnEvent.Subscribe({this, &OptionsPanel::OnControllsTurn}));
    }
}

engine::ui::Animator* OptionsPanel::animator() {
    if (!_animator.get()) {
        _animator = GetComponent<engine::ui::Animator>();
    }
    return _animator.get();
}

void OptionsPanel::Show() {
    StopAllRoutines();
    gameObject()->SetActive(true);
    if (!holdsControls_) {
        const GameFlow* flow = Services::gameFlow();
        savedControlsState = flow && flow->IsControlsActive();
        holdsControls_ = true;
    }
    TurnControls(false);
    if (engine::ui::Animator* a = animator()) {
        a->Play("Appear");
    }
}

void OptionsPanel::Hide() {
    if (engine::ui::Animator* a = animator()) {
        a->Play("Hide");
    }
    Util::WaitTime(
        this, [this] { RestoreControls(); }, kRestoreDelay);
    Util::WaitTime(
        this,
        [this] {
            StopAllRoutines();
            gameObject()->SetActive(false);
        },
        kDeactivateDelay);
}

void OptionsPanel::RestoreControls() {
    if (!holdsControls_) {
        return;  // a second hide in a row: given back already
    }
    holdsControls_ = false;
    TurnControls(savedControlsState);
}

void OptionsPanel::TurnControls(bool v) {
    if (GameEventsController* hub = Services::hub()) {
        turning_ = true;
        hub->TurnControls(v);
        turning_ = false;
    }
}

void OptionsPanel::OnControllsTurn(bool v) {
    if (holdsControls_ && !turning_) {
        savedControlsState = v;
    }
}

void OptionsPanel::Publish(std::vector<Entry>& entries) const {
    Json options = Json::object();
    for (const auto* slider : gameObject()->GetComponentsInChildren<engine::ui::Slider>()) {
        options[slider->gameObject()->name == "VibrationSwitch" ? "vibrate" : "audio"] =
            slider->value();
    }
    entries.push_back({Place::Options, Json{{"options", std::move(options)}}});
}

}  // namespace game
