#pragma once

#include "engine/engine.h"

namespace game {

// Tells the player, without stopping play, that the progress is in memory only: `panel` shows
// while the last save of the progress failed (a full or read-only disk) and hides once a save
// lands. Meanwhile the save is tried again every kRetrySeconds of real time, besides the retry
// that every change and the exit make. Build one with content::BuildSaveNotice.
class UnsavedProgressNotice : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;

    static constexpr double kRetrySeconds = 10;

protected:
    void Update() override;

private:
    double sinceRetry_ = 0;
};

}  // namespace game
