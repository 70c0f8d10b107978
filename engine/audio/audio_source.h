#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"
#include "engine/core/outside_calls.h"

namespace engine {

// Plays clips from a scene object; every sound it starts is noted as {"sound": clip name} in the
// engine's outside calls. Its main clip plays with Play (again from the start) and
// Stop; PlayOneShot adds overlapping sounds that Stop also ends. Playing needs the source enabled
// and active: disabling or deactivating it stops everything, and with playOnAwake its clip starts
// each time it is enabled.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;

    void Play();
    void Stop();
    // Plays `oneShot` once over whatever is playing, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // The same, noted with `details`' fields after the sound's name:
    // {"sound": "part-clean", "part": "roof"}.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale,
                     const OutsideCalls::Entry& details);
    // The main clip or any one-shot is still sounding.
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float value);  // 0 to 1
    bool loop() const { return loop_; }
    void SetLoop(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioBackend* Backend() const;
    void ForgetEnded();

    float volume_ = 1;
    bool loop_ = false;
    VoiceId main_ = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
