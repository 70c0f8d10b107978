#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace game {

// How each of the game's single sound holders (music, clicks, effects) comes to life: a later
// copy destroys its own object and answers false. The first becomes `instance`, survives scene
// loads and takes its object's audio source, stopped and not playing on creation; without one
// it logs an error naming the object and answers false.
template <class T>
bool TakeSingleAudioInstance(T* self, engine::Ref<T>& instance,
                             engine::Ref<engine::AudioSource>& audioSource, const char* kind) {
    if (instance) {
        engine::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    engine::DontDestroyOnLoad(self->gameObject());
    audioSource = self->template GetComponent<engine::AudioSource>();
    if (!audioSource) {
        engine::Log::Error(std::string(kind) + " on " + self->gameObject()->name +
                           " has no audio source");
        return false;
    }
    audioSource->playOnAwake = false;
    audioSource->Stop();
    return true;
}

}  // namespace game
