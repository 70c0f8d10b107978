#include "game/ui/selling/confetti_burst.h"

#include "engine/particles/particle_emitter.h"

namespace game {

void ConfettiBurst::Start() {
    for (int i = 0; i < transform()->childCount(); ++i) {
        transform()->GetChild(i)->gameObject()->SetActive(true);
    }
    StartRoutine(Run());
}

engine::Routine ConfettiBurst::Run() {
    co_await engine::WaitForSeconds(burstSeconds);
    for (engine::ParticleEmitter* emitter :
         gameObject()->GetComponentsInChildren<engine::ParticleEmitter>()) {
        emitter->Stop();
    }
    co_await engine::WaitForSeconds(lifeSeconds - burstSeconds);
    engine::Destroy(gameObject());
}

}  // namespace game
