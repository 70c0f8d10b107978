/*
 * A hit only sets a flag, and the physics step turns it into one vibration, however many hits came
 * before it.
 */
#include "game/audio/particle_collide_handler.h"

#include "engine/core/time.h"
#include "game/audio/device_vibration_manager.h"

namespace game {

void ParticleCollideHandler::OnParticleCollision(const engine::ParticleHit& /*hit*/) {
    isColliding = true;
}

void ParticleCollideHandler::FixedUpdate() {
    const float now = engine::Time::time();
    // A hit within the period waits: last tick at 1.0 s, hit at 1.1 s, vibration at the first step
    // past 1.2 s.
    if (now > collideTimer + collidePeriodThreshold && isColliding) {
        collideTimer = now;
        Vibrate();
        isColliding = false;
    }
}

void ParticleCollideHandler::Vibrate() {
    DeviceVibrationManager::Vibrate();
}

}  // namespace game
