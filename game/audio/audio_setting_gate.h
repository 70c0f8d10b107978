#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// Puts a looping ambience (the dirt effects' buzz and rumble) under the audio setting: the
// audio source on its object starts when the gate is enabled with audio on, stops in the first
// frame audio is off, and comes back when audio does. A source that the game stopped itself
// (the dirt is washed off) stays stopped. The source's own playOnAwake must be off.
class AudioSettingGate : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool wanted_ = false;    // the source should sound once audio allows
    bool silenced_ = false;  // audio was off at the last frame
};

}  // namespace game
