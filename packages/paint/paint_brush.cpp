/*
 * Turns each particle hit into one stamp, on the surface that Awake found beside the painter.
 */
#include "packages/paint/paint_brush.h"

namespace paint {

void ParticlePainter::Awake() {
    surface_ = GetComponent<PaintableSurface>();
}

void ParticlePainter::OnParticleCollision(const engine::ParticleHit& hit) {
    if (!surface_ || !hit.emitter) {
        return;
    }
    // Looked up at each hit, so disabling a brush also stops particles already in flight from
    // painting.
    const auto* brush = hit.emitter->GetComponent<PaintBrush>();
    if (!brush || !brush->isActiveAndEnabled()) {
        return;
    }
    // The radius goes from world units to UV: 0.2 units at 0.5 per unit is 0.1.
    surface_->Paint({.uv = hit.uv,
                     .radius = brush->radius * surface_->uvPerUnit,
                     .strength = brush->strength,
                     .channel = brush->channel});
}

}  // namespace paint
