/*
 * Plays a timed confetti burst: switches its children on, thins the emitters under reduced motion,
 * stops them after burstSeconds and destroys the object at lifeSeconds.
 */
#include "game/ui/selling/confetti_burst.h"

#include "engine/particles/particle_emitter.h"
#include "game/app/accessibility.h"

namespace game {

void ConfettiBurst::Start() {
    const Accessibility access = Accessibility::Current();
    for (int i = 0; i < transform()->childCount(); ++i) {
        transform()->GetChild(i)->gameObject()->SetActive(true);
    }
    if (access.reducedMotion) {
        for (engine::ParticleEmitter* emitter :
             gameObject()->GetComponentsInChildren<engine::ParticleEmitter>()) {
            // The rate and the cap are both lowered, so neither alone decides the density.
            emitter->emissionRate *= Accessibility::kReducedParticles;
            emitter->maxParticles = access.Particles(emitter->maxParticles);
        }
    }
    StartRoutine(Run());
}

engine::Routine ConfettiBurst::Run() {
    co_await engine::WaitForSeconds(burstSeconds);
    for (engine::ParticleEmitter* emitter :
         gameObject()->GetComponentsInChildren<engine::ParticleEmitter>()) {
        emitter->Stop();
    }
    // lifeSeconds counts from the start: with 2 and 5, this waits the remaining 3.
    co_await engine::WaitForSeconds(lifeSeconds - burstSeconds);
    engine::Destroy(gameObject());
}

}  // namespace game
