#pragma once

#include <memory>

#include "game/state/game_data.h"

#include "engine/engine.h"
#include "game/app/published_screen.h"

namespace engine::ui {
class Image;
}

namespace game {

// The entry scene's screen. On a first run it shows the terms panel; accepting stores the
// acceptance at once, fades to black and loads the game scene (build index 1). Once the terms
// have been accepted, later runs load the game scene before the panel is ever shown.
//
//   moment          | terms accepted before       | not accepted
//   created         | panel hidden                | panel hidden
//   first frame     | game scene loads (black)    | panel shown
//   accept button   | -                           | fade starts, acceptance stored; at black
//                   |                             | the game scene loads
class EntryPointUI : public engine::Behaviour, public PublishedScreen {
public:
    // While the terms panel shows: {"terms": {"accepting"}}.
    void Publish(std::vector<Entry>& entries) const override;

    static constexpr int kGameScene = 1;

    engine::Ref<engine::ui::Image> content;  // the terms panel
    // The screen behind the panel, hidden and shown with it: a returning player's only frame
    // of this scene is black, like the game scene's first ones, never a flash of it.
    engine::Ref<engine::ui::Image> background;
    // The entry screen's own copy of the progress record; the game scene loads its own.
    std::unique_ptr<GameData> gameData;

    void OnAcceptButton();
    void OnTermsClick();
    void LoadGameScene();

    // Set once the accept button started the fade.
    bool accepting() const { return accepting_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowScreen(bool shown);

    bool accepting_ = false;
};

}  // namespace game
