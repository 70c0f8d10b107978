#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "content/buildings/building_descriptor.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"

namespace content {

// Keeps the particles of the emitter beside it buzzing about the emitter like flies: each frame
// they are pushed at random and pulled back towards home.
class FlySwarm : public engine::Behaviour {
public:
    float jitter = 5;   // units per second squared of random push
    float pull = 2.5f;  // pull towards the emitter per unit of distance
    float maxSpeed = 1.1f;

protected:
    void Update() override;
};

// The two dirt effects of a building, made under `building` and left inactive: the building's
// control activates them when it starts.
struct DirtEffects {
    engine::Transform* fire = nullptr;   // flies or dust about the walls
    engine::Transform* smoke = nullptr;  // stink rising from the roof, with its sound
};
DirtEffects AddDirtEffects(engine::GameObject& building, const BuildingDescriptor& descriptor,
                           glm::vec3 smokeOrigin);

// A soft two-second loop made in code: a buzz of flies, or a low dusty rumble. Shared.
std::shared_ptr<engine::AudioClip> DirtLoopClip(BuildingDescriptor::Dirt dirt);

}  // namespace content
