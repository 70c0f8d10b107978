#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "game/app/published_screen.h"

namespace game {

// The options panel: shows with "Appear", hides with "Hide", and holds the player's controls
// off while it is shown. Its timed steps are hosted here, in game time.
//
// The controls come back 0.5 s after a hide, as they were when the panel was shown, unless the
// game itself switched them in the meantime: every raise of the controls that is not the
// panel's own, from the show until the controls are given back, becomes the value to give back.
// So a foam stage that ends under the panel keeps its controls on, a sale that starts under it
// keeps them off, and showing the panel again before the controls came back keeps the value
// from the first show instead of reading the panel's own "off".
//
//   call | now                                          | later
//   Show | steps cancelled, active, controls off, Appear | -
//   Hide | Hide played                                  | 0.5 s: controls given back (once)
//        |                                              | 1.5 s: steps cancelled, inactive
class OptionsPanel : public engine::Behaviour, public PublishedScreen {
public:
    // {"options": {"vibrate", "audio", "leftHanded", "colorSafeBar", "reducedMotion",
    // "largerText", "haptics", "page"}}: the switches' positions (0 or 1), the haptics choice
    // ("off", "light", "normal") and the page shown (1 or 2).
    void Publish(std::vector<Entry>& entries) const override;

    engine::Ref<engine::ui::Animator> _animator;
    // Whether the controls are to be on when the panel gives them back.
    bool savedControlsState = false;

    static constexpr float kRestoreDelay = 0.5f;
    static constexpr float kDeactivateDelay = 1.5f;

    // The animator of this object unless one was set; kept once found.
    engine::ui::Animator* animator();

    void Show();
    void Hide();

    // True from a show until the controls are given back.
    bool holdsControls() const { return holdsControls_; }

protected:
    void Awake() override;

private:
    void TurnControls(bool v);
    void OnControllsTurn(bool v);
    void RestoreControls();

    bool holdsControls_ = false;
    bool turning_ = false;  // inside the panel's own raise
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
