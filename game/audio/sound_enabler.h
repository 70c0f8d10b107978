#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// Lets the audio source on its object sound exactly while a finger (the primary pointer) is
// held on the game view, the controls are on and audio is on: the spray's hiss. The finger and
// the controls are checked every frame; audio needs no check, as the engine's sound switch
// keeps the source quiet while it is off. A playing source is left alone, not restarted.
class SoundEnabler : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;

    // Whether the source should sound now, audio allowing.
    static bool ShouldPlay();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
