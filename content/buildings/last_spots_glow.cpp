/*
 * Works out each frame how strongly the unpainted texels should glow and passes it to the
 * building's material. Awake gathers the components and marks the reachable texels; Update turns
 * the phase's painted share into a strength.
 */
#include "content/buildings/last_spots_glow.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/render/mesh_renderer.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paintable_surface.h"

namespace content {

void LastSpotsGlow::Awake() {
    model_ = GetComponent<game::BuildingModel>();
    control_ = GetComponent<game::BuildingControl>();
    surface_ = GetComponent<paint::PaintableSurface>();
    renderer_ = GetComponent<engine::MeshRenderer>();
    if (surface_) {
        surface_->MarkReachable(paint::Channel::Blue);
    }
}

void LastSpotsGlow::Update() {
    // The percentage is a divisor below, so zero must stop here.
    if (!model_ || !control_ || !surface_ || !renderer_ || control_->ptintPercent <= 0) {
        return;
    }
    using State = game::BuildingModel::BuildingCleaningState;
    const State state = model_->buildingCleaningState;
    float strength = 0;
    const int channel = state == State::Foam ? 1 : 0;
    if (state != State::Clear) {
        // The phase's share of the bar: 1 at the threshold.
        const float share =
            surface_->Share(channel == 0 ? paint::Channel::Red : paint::Channel::Green);
        const float bar = share * 100 / control_->ptintPercent;
        // With a threshold of 80 per cent, a share of 0.74 gives a bar of 0.925 and a strength of
        // 0.025 / 0.03 = 0.83.
        strength = std::clamp((bar - kFrom) / kRise, 0.0f, 1.0f);
        // The state moves on when the threshold is passed and the filler takes over the rest.
        if (bar > 1) {
            strength = 0;
        }
    }
    // Both held values start at -1, which no result equals, so the first pass here sets the
    // colour.
    if (strength != strength_ || channel != channel_) {
        strength_ = strength;
        channel_ = channel;
        renderer_->material().SetColor("_TodoGlow",
                                       glm::vec4(strength, static_cast<float>(channel), 0, 0));
    }
}

}  // namespace content
