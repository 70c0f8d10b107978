#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
}
namespace game {
class BuildingControl;
class BuildingModel;
}  // namespace game
namespace paint {
class PaintableSurface;
}

namespace content {

// No hunting for the last specks: once a phase's bar passes kFrom (its share of the way to the
// threshold), the texels still to paint in that phase glow softly and pulse, and each stops as
// it is painted; the glow goes when the phase is over. The building shader draws it from the
// mask's blue channel (the reachable texels, marked once here) and "_TodoGlow": x the strength
// (0 off), y the channel still to paint (0 foam, 1 water).
// Lives on the building's root beside its model, control, renderer and paintable surface.
class LastSpotsGlow : public engine::Behaviour {
public:
    static constexpr float kFrom = 0.9f;
    // The glow grows to full over this much more of the bar.
    static constexpr float kRise = 0.03f;

    // The strength shown now, 0..1.
    float strength() const { return strength_; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<game::BuildingModel> model_;
    engine::Ref<game::BuildingControl> control_;
    engine::Ref<paint::PaintableSurface> surface_;
    engine::Ref<engine::MeshRenderer> renderer_;
    float strength_ = -1;
    int channel_ = -1;
};

}  // namespace content
