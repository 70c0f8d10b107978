/*
 * Starts, stops and tunes a source's voices on the audio back end. One id is held for the main
 * clip and a list of ids with their scales for one-shots; 0 stands for no voice. Volume and loop
 * are remembered here and passed on to voices already sounding, while the enable, disable and
 * destroy hooks tie playback to the component's life.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

AudioBackend* AudioSource::Backend() const {
    return gameObject() ? &engine().Service<AudioSystem>().backend() : nullptr;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("cannot play a disabled audio source", this);
        return;
    }
    if (!clip) {
        Log::Warning("audio source has no clip to play", this);
        return;
    }
    AudioBackend* backend = Backend();
    // Ends the main voice if it still sounds, so a second Play restarts the clip instead of
    // layering it.
    backend->Stop(main_);
    main_ = backend->Play(clip, volume_, loop_);
    // The back end gives 0 while the sound switch is off, and then nothing is noted.
    if (main_) {
        engine().outsideCalls.Record({{"sound", clip->name()}});
    }
}

void AudioSource::Stop() {
    AudioBackend* backend = Backend();
    if (!backend) {
        return;
    }
    backend->Stop(main_);
    main_ = 0;
    for (const OneShot& shot : oneShots_) {
        backend->Stop(shot.voice);
    }
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    PlayOneShot(oneShot, volumeScale, OutsideCalls::Entry::object());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale,
                              const OutsideCalls::Entry& details) {
    if (!isActiveAndEnabled()) {
        Log::Warning("cannot play a disabled audio source", this);
        return;
    }
    if (!oneShot) {
        Log::Warning("PlayOneShot was given no clip", this);
        return;
    }
    // Drops finished one-shots first, or the list would grow with each call until Stop.
    ForgetEnded();
    const VoiceId voice = Backend()->Play(oneShot, volume_ * volumeScale, false);
    if (voice) {
        oneShots_.push_back({voice, volumeScale});
        OutsideCalls::Entry note{{"sound", oneShot->name()}};
        // A field in details that is itself named sound replaces the clip's name.
        for (const auto& [key, value] : details.items()) {
            note[key] = value;
        }
        engine().outsideCalls.Record(std::move(note));
    }
}

bool AudioSource::isPlaying() const {
    const AudioBackend* backend = Backend();
    if (!backend) {
        return false;
    }
    return backend->IsPlaying(main_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(),
                       [backend](const OneShot& s) { return backend->IsPlaying(s.voice); });
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    AudioBackend* backend = Backend();
    if (!backend) {
        return;
    }
    backend->SetVolume(main_, volume_);
    for (const OneShot& shot : oneShots_) {
        // Keeps each one-shot's own scale: source volume 0.5 and scale 0.5 give 0.25.
        backend->SetVolume(shot.voice, volume_ * shot.scale);
    }
}

void AudioSource::SetLoop(bool value) {
    loop_ = value;
    if (AudioBackend* backend = Backend()) {
        // Reaches the main voice only; one-shots are started without looping.
        backend->SetLoop(main_, value);
    }
}

void AudioSource::ForgetEnded() {
    const AudioBackend* backend = Backend();
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(),
                       [backend](const OneShot& s) { return !backend->IsPlaying(s.voice); }),
        oneShots_.end());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

// Finds nothing left to stop when OnDisable has already run: the id is 0 and the list is empty.
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
