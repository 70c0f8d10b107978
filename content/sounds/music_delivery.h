#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/audio/music_manager.h"

namespace content {

// Beside the music manager: hands it the playlist kDeliverAfter seconds of game time after the
// start (the background render is done by then), then removes itself. A manager that starts on
// creation starts the first track then, if audio is on; with audio off the playlist is set so that
// the first track is the one that follows when audio comes on.
class MusicDelivery : public engine::Behaviour {
public:
    static constexpr float kDeliverAfter = 0.4f;
    engine::Ref<game::MusicManager> manager;

protected:
    void Start() override;
    void Update() override;

private:
    float startedAt_ = 0;
};

}  // namespace content
