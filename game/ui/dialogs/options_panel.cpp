#include "game/ui/dialogs/options_panel.h"

#include "game/app/main.h"
#include "game/app/util.h"
#include "game/gameplay/game_controller.h"

namespace game {

void OptionsPanel::Awake() {
    // The panel may wake before the hub exists; the root hosts the wait.
    if (GameEventsController* hub = Main::gameEventsController()) {
        subscriptions_.push_back(
            hub->OnControllsTurnEvent.Subscribe({this, &OptionsPanel::OnControllsTurn}));
        return;
    }
    if (Main::instance()) {
        engine::Ref<OptionsPanel> self = this;
        Main::WaitUntil(
            [self] {
                if (OptionsPanel* panel = self.get()) {
                    panel->subscriptions_.push_back(
                        Main::gameEventsController()->OnControllsTurnEvent.Subscribe(
                            {panel, &OptionsPanel::OnControllsTurn}));
                }
            },
            [] { return Main::gameEventsController() != nullptr; });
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
        const Main* root = Main::instance();
        savedControlsState = root && root->components && root->components->gameController &&
                             root->components->gameController->IsControlsActive();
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
    if (GameEventsController* hub = Main::gameEventsController()) {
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

}  // namespace game
