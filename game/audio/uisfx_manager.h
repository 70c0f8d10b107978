#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// The click of the UI's buttons. One per run (a later copy removes its own object), kept across
// scene loads; needs an AudioSource on its object.
class UISFXManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    static engine::Ref<UISFXManager> instance;
    std::shared_ptr<engine::AudioClip> clickSound;

    // Plays the click once over whatever sounds, when audio is on. Without a manager (or with
    // audio off) it does nothing, quietly: every button handler calls it first.
    static void ClickSound();

protected:
    void Awake() override;
};

}  // namespace game
