#pragma once

#include <chrono>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/background_work.h"
#include "game/audio/music_manager.h"

namespace content {

// Beside the music manager: keeps only the playlist's next track made. Once a track has started
// (the device then has its own copy) its samples go; the track after it is made on a worker
// `makeNextAfter` seconds into it, well before it is due, or at once while nothing plays (audio
// off: the next track is the one that starts when it comes on). A random playlist does not know
// its next track, so there every track is kept made. A silent run (headless) makes nothing: only
// the tracks' lengths count there.
class MusicKeeper : public engine::Behaviour {
public:
    engine::Ref<game::MusicManager> manager;
    double makeNextAfter = 10;  // seconds of wall time

protected:
    void Update() override;

private:
    void Prepare(const std::shared_ptr<engine::AudioClip>& clip);

    int playing_ = -1;  // the track seen playing last, -1 for none
    std::chrono::steady_clock::time_point playingSince_;
    engine::BackgroundJob<void> making_;
};

}  // namespace content
