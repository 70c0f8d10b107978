/*
 * Switches a building's two dirt effects on at start and ends each on its own hub event: foam
 * complete ends the fire, clear complete ends the smoke and its sound. Both handlers go through
 * EndEffect, and the subscriptions are held by the component itself.
 */
#include "game/gameplay/building_control.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"

namespace game {

namespace {

// Stops every emitter under `root` and lets its live particles fade within `lifetime` seconds
// instead of living out their full life.
void EndEffect(engine::Transform* root, float lifetime) {
    if (!root) {
        return;
    }
    std::vector<engine::Particle> buffer;
    for (engine::ParticleEmitter* emitter :
         root->gameObject()->GetComponentsInChildren<engine::ParticleEmitter>()) {
        // Stopping comes before the rewrite, so no particle born later keeps a full lifetime.
        emitter->Stop();
        buffer.reserve(static_cast<size_t>(emitter->maxParticles));
        const int count = emitter->GetParticles(buffer);
        for (int i = 0; i < count; ++i) {
            // Overwrites rather than caps: a particle with 0.05 s left also gets the full
            // `lifetime`.
            buffer[static_cast<size_t>(i)].remainingLifetime = lifetime;
        }
        emitter->SetParticles(buffer);
    }
}

}  // namespace

void BuildingControl::Start() {
    for (engine::Transform* effect : {FireEmitter.get(), SmokeEmitter.get()}) {
        if (effect) {
            effect->gameObject()->SetActive(true);
        }
    }
    GameEventsController* hub = Services::hub();
    // Without a hub the effects still run, but no event will end them.
    if (!hub) {
        return;
    }
    subscriptions_.push_back(
        hub->OnFoamCompleteEvent.Subscribe({this, &BuildingControl::FoamComplete}));
    subscriptions_.push_back(
        hub->OnClearCompleteEvent.Subscribe({this, &BuildingControl::ClearComplete}));
}

void BuildingControl::FoamComplete() {
    EndEffect(FireEmitter, 0.2f);
}

void BuildingControl::ClearComplete() {
    EndEffect(SmokeEmitter, 0.7f);
    // EndEffect accepts a null effect; the sound lookup needs its own check.
    if (SmokeEmitter) {
        if (auto* sound =
                SmokeEmitter->gameObject()->GetComponentInChildren<engine::AudioSource>()) {
            sound->Stop();
        }
    }
}

}  // namespace game
