#pragma once

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"

namespace game {

// Decides when the building has been foamed and when it has been washed: ten times a second of
// game time at most it compares the painted share of the phase's mask channel with the
// building's threshold and, once it is passed, moves the state on, turns the controls off and
// eases the matching material parameter from the share up to 1. The hub hears of the new state
// when the animation ends.
class BuildingClearStateChanger : public engine::Behaviour {
public:
    static constexpr float kCheckInterval = 0.1f;
    static constexpr float kTweenDuration = 0.5f;

    void CheckProgress();
    void UpdateFillFoam(float v);
    void UpdateClearTXTR(float v);
    void OnFoamComplete();
    void OnClearComplete();

    // This renderer's own copy of the building material.
    engine::Material& buildingMaterial() const { return meshRenderer->material(); }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<BuildingModel> buildingModel;
    engine::Ref<BuildingControl> buildingControl;
    bool TweenProcessFlag = false;
    float checkTimer = 0;
};

}  // namespace game
