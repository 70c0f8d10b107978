#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace content {

// The finish's two sounds: "pop" when the foam has covered the building and "success" (a
// rising chime) when it is clean. Plays the named sound once when the player's audio setting is
// on, and records {"sound": NAME} among the outside calls; does nothing with audio off or
// before the game's root exists. Made here by code; the game's sound manager may take over the
// names (swap this body for its call) without the callers changing.
// The sounds are played through the scene's FinishSounds.
void PlayFinishSound(const std::string& name);

// Where the finish's sounds play from: one in the game scene, with the clips made on first use.
class FinishSounds : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;

protected:
    void Awake() override;
};

}  // namespace content
