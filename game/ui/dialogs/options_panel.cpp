/*
 * Opens and closes the options panel, holding the game's controls off while it is up, and reports
 * the options it shows. Show records the state the controls had and turns them off; Hide schedules
 * two steps, one that gives that state back and one that deactivates the panel. While
 * holdsControls_ is set, a turn made elsewhere changes the state to give back; turning_ marks the
 * panel's own turns so they are not taken for such a change.
 */
#include "game/ui/dialogs/options_panel.h"

#include <cctype>
#include <string>

#include "engine/ui/slider.h"

#include "game/app/game_events_controller.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/localization/loc_base.h"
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
    // Cancels the steps of a hide still under way, which would otherwise deactivate the reopened
    // panel.
    StopAllRoutines();
    gameObject()->SetActive(true);
    // Recorded once per hold: shown again while it holds the controls, the panel would otherwise
    // save its own "off" as the state to restore.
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
    // Must come after the restore: this step stops every routine here, so a restore still waiting
    // would be lost and the controls would stay off.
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
    // If the controls were on at Show and other code turns them off meanwhile, the hide leaves
    // them off.
    if (holdsControls_ && !turning_) {
        savedControlsState = v;
    }
}

void OptionsPanel::Publish(std::vector<Entry>& entries) const {
    static const std::pair<const char*, const char*> kSwitches[] = {
        {"VibrationSwitch", "vibrate"},           {"AudioSwitch", "audio"},
        {"LeftHandedSwitch", "leftHanded"},       {"ColorSafeSwitch", "colorSafeBar"},
        {"ReducedMotionSwitch", "reducedMotion"}, {"LargerTextSwitch", "largerText"},
    };
    Json options = Json::object();
    // Inactive children are included, so switches on a page that is not showing are reported too.
    for (const auto* slider : gameObject()->GetComponentsInChildren<engine::ui::Slider>(true)) {
        for (const auto& [name, key] : kSwitches) {
            if (slider->gameObject()->name == name) {
                options[key] = slider->value();
            }
        }
    }
    for (const auto* label : gameObject()->GetComponentsInChildren<LocBase>(true)) {
        if (label->gameObject()->name == "AccessibilityHeader") {
            options["page"] = label->gameObject()->activeInHierarchy() ? 2 : 1;
        }
        if (label->gameObject()->name == "HapticsButtonCaption") {
            // The caption's key names the choice it reads: "HapticsLight" is "light".
            std::string choice = label->key.substr(std::string("Haptics").size());
            // The cast is needed because tolower is undefined for a negative char.
            choice[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(choice[0])));
            options["haptics"] = choice;
        }
    }
    entries.push_back({Place::Options, Json{{"options", std::move(options)}}});
}

}  // namespace game
