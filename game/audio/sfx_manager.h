#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// Keeps one silent audio source alive for the whole run; nothing plays through it. One per run
// (a later copy removes its own object); needs an AudioSource on its object.
class SFXManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    static engine::Ref<SFXManager> instance;

protected:
    void Awake() override;
};

}  // namespace game
