#pragma once

#include "engine/particles/particle_emitter.h"

namespace game {

// On the building: a tick of vibration for spray particles hitting it, at most one per
// collidePeriodThreshold seconds of game time, given at the physics step.
class ParticleCollideHandler : public engine::ParticleCollisionReceiver {
public:
    bool isColliding = false;
    float collideTimer = 0;  // game time of the last tick
    static constexpr float collidePeriodThreshold = 0.2f;

    void OnParticleCollision(const engine::ParticleHit& hit) override;
    void Vibrate();

protected:
    void FixedUpdate() override;
};

}  // namespace game
