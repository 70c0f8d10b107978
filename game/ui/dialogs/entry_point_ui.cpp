/*
 * Chooses at the start between loading the game scene at once and asking for the terms, from the
 * progress record read in Start. Awake hides the screen first, so nothing of it shows until that
 * choice is made. Accepting sets accepting_, starts the fade whose end loads the scene, and stores
 * the acceptance.
 */
#include "game/ui/dialogs/entry_point_ui.h"

#include "engine/ui/image.h"
#include "game/app/black_screen.h"
#include "game/app/debug.h"
#include "game/audio/uisfx_manager.h"
#include "game/state/constants.h"
#include "game/state/game_data.h"

namespace game {

void EntryPointUI::Awake() {
    ShowScreen(false);
}

void EntryPointUI::ShowScreen(bool shown) {
    for (engine::ui::Image* part : {background.get(), content.get()}) {
        if (part) {
            part->gameObject()->SetActive(shown);
        }
    }
}

void EntryPointUI::Start() {
    gameData = GameData::LoadGameData();
    if (gameData->termsOfUseAccepted) {
        LoadGameScene();
        return;
    }
    ShowScreen(true);
    if (!content.get()) {
        Debug::LogError("The entry screen has no terms panel in " + gameObject()->name);
    }
}

void EntryPointUI::OnAcceptButton() {
    UISFXManager::ClickSound();
    // A second tap during the fade, or a tap before Start has loaded the record, only clicks.
    if (accepting_ || !gameData) {
        return;
    }
    accepting_ = true;
    // Without a fader the scene is loaded directly, so accepting still leads on.
    if (auto* fader = engine::FindObjectOfType<BlackScreen>()) {
        fader->SetBlackScreen([this] { LoadGameScene(); }, {});
    } else {
        LoadGameScene();
    }
    // Stored before the fade ends: a run killed during it still counts as accepted.
    gameData->SetTermsAccepted();
}

void EntryPointUI::OnTermsClick() {
    UISFXManager::ClickSound();
    engine::Application::OpenURL(Constants::TermsOfUseUrl);
}

void EntryPointUI::LoadGameScene() {
    engine::SceneManager::LoadScene(kGameScene);
}

void EntryPointUI::Publish(std::vector<Entry>& entries) const {
    if (content.get() && content->gameObject()->activeInHierarchy()) {
        entries.push_back({Place::Terms, Json{{"terms", {{"accepting", accepting()}}}}});
    }
}

}  // namespace game
