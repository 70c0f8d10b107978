/*
 * Each update asks whether progress has reached the disk, retries the save after kRetrySeconds of
 * unscaled time while it has not, and shows the panel until it has.
 */
#include "game/state/unsaved_progress_notice.h"

#include "engine/prefs/preferences.h"
#include "game/state/game_progress_saver.h"

namespace game {

void UnsavedProgressNotice::Update() {
    bool onDisk = GameProgressSaver::ProgressOnDisk();
    if (onDisk) {
        sinceRetry_ = 0;
    } else if ((sinceRetry_ += engine::Time::unscaledDeltaTime()) >= kRetrySeconds) {
        sinceRetry_ = 0;
        onDisk = engine::PlayerPrefs::Save();
    }
    if (engine::GameObject* shown = panel.get(); shown && shown->activeSelf() == onDisk) {
        shown->SetActive(!onDisk);
    }
}

}  // namespace game
