#pragma once

#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"
#include "packages/paint/paintable_surface.h"

namespace paint {

// Sits beside a particle emitter: each of its particles that hits a paintable object paints a
// soft round stamp of this brush into the surface's mask.
class PaintBrush : public engine::Behaviour {
public:
    Channel channel = Channel::Red;
    float radius = 0.12f;   // world units on the surface hit
    float strength = 0.5f;  // share of full paint per particle at the stamp's centre (0..1)
};

// Sits beside a PaintableSurface and the collider that particles hit: turns the hits of
// particles from brushed emitters into stamps at the hit's UV. Hits from emitters without a
// brush paint nothing.
class ParticlePainter : public engine::ParticleCollisionReceiver {
public:
    void OnParticleCollision(const engine::ParticleHit& hit) override;

protected:
    void Awake() override;

private:
    engine::Ref<PaintableSurface> surface_;
};

}  // namespace paint
