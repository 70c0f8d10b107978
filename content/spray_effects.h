#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"

namespace content {

// What makes the spray read on a phone: the water jet drawn as a stream (each drop trails three
// darker drops behind it), a splash of drops and a fine mist where water hits the building,
// and white splats where foam lands. It only draws: nothing here paints, and it draws its
// particles from a random source of its own, so the game's shared one stays untouched.
// Its particles are set in Update, after the physics step and before they are drawn.
// One lives under the spray rig; it hears the building's hits through an ImpactListener that
// it puts on each new building's paintable parts.
class SprayEffects : public engine::Behaviour {
public:
    // The jets it dresses: their painting emitters and whether each is the water jet.
    engine::Ref<engine::ParticleEmitter> foamJet;
    engine::Ref<engine::ParticleEmitter> waterJet;

    // The live effect particles, for tests: splash drops, mist puffs and foam splats.
    int splashCount() const { return static_cast<int>(splash_.size()); }
    int mistCount() const { return static_cast<int>(mist_.size()); }
    int splatCount() const { return static_cast<int>(splats_.size()); }
    // Where a particle of a jet met the building.
    void OnImpact(const engine::ParticleHit& hit);

protected:
    void Awake() override;
    void Update() override;

private:
    struct Bit {
        glm::vec3 position{0};
        glm::vec3 velocity{0};
        float age = 0;
        float life = 1;
        float startSize = 0.1f;
        float endSize = 0.1f;
    };
    void OnNewBuilding(engine::GameObject* building);
    static void Age(std::vector<Bit>& bits, float dt, float gravity, float drag);
    static void Show(engine::ParticleEmitter* emitter, const std::vector<Bit>& bits, glm::vec4 from,
                     glm::vec4 to, std::vector<engine::Particle>& extra);
    glm::vec3 Around(glm::vec3 normal, float spread);

    engine::RandomSource random_{1507};
    std::vector<Bit> splash_, mist_, splats_;
    engine::Ref<engine::ParticleEmitter> streamLook_, splashLook_, mistLook_, splatLook_;
    engine::Subscription newBuilding_;
};

// On a building's paintable part: passes the spray's hits there on to the rig's effects.
class ImpactListener : public engine::ParticleCollisionReceiver {
public:
    engine::Ref<SprayEffects> effects;
    void OnParticleCollision(const engine::ParticleHit& hit) override;
};

}  // namespace content
