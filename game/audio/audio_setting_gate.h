#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

// Puts a looping ambience (the dirt effects' buzz and rumble) under the audio setting: the
// audio source on its object starts when the gate is enabled (the engine's sound switch keeps it
// quiet while audio is off), and comes back each time audio does. A source that the game
// stopped itself (the dirt is washed off) before audio went off stays stopped. The source's own
// playOnAwake must be off.
class AudioSettingGate : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSoundSwitched(bool on);

    bool wanted_ = false;  // the source should sound once audio allows
    engine::Subscription soundSwitch_;
};

}  // namespace game
