#pragma once

#include <chrono>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/audio/music_manager.h"

namespace content {

// Beside the music manager: hands it the playlist once the background render is done, but not
// before kDeliverAfter seconds of game time after the start, then removes itself. A manager that
// starts on creation starts the first track then, if audio is on; with audio off the playlist is
// set so that the first track is the one that follows when audio comes on. A run stepped by a
// script, or faster than real time (a test), waits for the render at kWaitAfter seconds of game
// time, so that it hears the first track at the same frame however fast or slow it steps; a run
// in real time never waits and takes the playlist in the first frame it is there.
class MusicDelivery : public engine::Behaviour {
public:
    static constexpr float kDeliverAfter = 0.4f;
    static constexpr float kWaitAfter = 0.9f;
    engine::Ref<game::MusicManager> manager;

protected:
    void Start() override;
    void Update() override;

private:
    float startedAt_ = 0;
    std::chrono::steady_clock::time_point startedAtWall_;
};

}  // namespace content
