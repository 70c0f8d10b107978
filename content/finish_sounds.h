#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace content {

// The finish's sounds: "pop" when the foam has covered the building (the success chimes of both
// completions are the game's sound cues'), and "success", a rising chime. Plays the named sound
// once when the player's audio setting is on (the engine's sound switch), noted as
// {"sound": NAME} among the outside calls; does nothing with audio off or without a FinishSounds
// in the scene. Played through the scene's FinishSounds, the clips made by code on first use.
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
