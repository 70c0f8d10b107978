/*
 * Takes a building from Dirty through Foam to Clear as its paint mask fills. Update calls
 * CheckProgress at intervals; this picks by state a mask channel, the next state and two member
 * functions, then starts a tween that calls one function with each value and the other at its end.
 * TweenProcessFlag is set from the start of the tween to its completion, so that no second change
 * begins meanwhile.
 */
#include "game/gameplay/building_clear_state_changer.h"

#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "packages/paint/paintable_surface.h"
#include "packages/tween/value_tween.h"

namespace game {

using State = BuildingModel::BuildingCleaningState;

void BuildingClearStateChanger::Start() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    buildingControl = GetComponent<BuildingControl>();
    buildingModel = GetComponent<BuildingModel>();
}

void BuildingClearStateChanger::Update() {
    // Changes the material parameter alone, not the state; a running foam tween writes over it
    // with its next value.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) && meshRenderer) {
        UpdateFillFoam(0.5f);
    }
    const float now = engine::Time::time();
    // The timer takes the current time, not the last mark plus the interval, so frames set the
    // spacing: at 0.05 s a frame, checks come every 0.15 s.
    if (now - checkTimer > kCheckInterval) {
        checkTimer = now;
        CheckProgress();
    }
}

void BuildingClearStateChanger::CheckProgress() {
    const glm::vec4 painted = paint::GetPaintedRatio();
    if (!buildingModel || !buildingControl) {
        return;
    }
    float ratio = 0;
    State next = State::Clear;
    void (BuildingClearStateChanger::*step)(float) = nullptr;
    void (BuildingClearStateChanger::*complete)() = nullptr;
    switch (buildingModel->buildingCleaningState) {
        case State::Dirty:
            ratio = painted.r;
            next = State::Foam;
            step = &BuildingClearStateChanger::UpdateFillFoam;
            complete = &BuildingClearStateChanger::OnFoamComplete;
            break;
        case State::Foam:
            ratio = painted.g;
            next = State::Clear;
            step = &BuildingClearStateChanger::UpdateClearTXTR;
            complete = &BuildingClearStateChanger::OnClearComplete;
            break;
        case State::Clear:
            return;
    }
    // The threshold is in percent, the share from 0 to 1. With a threshold of 50, a share of 0.5
    // gives 50 >= 50 and nothing happens; 0.5001 passes.
    if (buildingControl->ptintPercent >= ratio * 100.0f || TweenProcessFlag) {
        return;
    }
    TweenProcessFlag = true;
    // This class turns the controls off but does not turn them on again.
    if (GameEventsController* hub = Services::hub()) {
        hub->TurnControls(false);
    }
    // The state moves on before the animation, so from here the next phase's channel would count;
    // the flag holds that check back.
    buildingModel->buildingCleaningState = next;
    tween::ValueTweenSettings settings;
    settings.from = ratio;
    settings.to = 1;
    settings.duration = kTweenDuration;
    // The callbacks hold a bare this, which relies on the tween running on this component's own
    // object.
    settings.onUpdate = [this, step](float v) { (this->*step)(v); };
    settings.onComplete = [this, complete] { (this->*complete)(); };
    tween::ValueTo(gameObject(), std::move(settings));
}

void BuildingClearStateChanger::UpdateFillFoam(float v) {
    buildingMaterial().SetFloat("_FoamFiller", v);
}

void BuildingClearStateChanger::UpdateClearTXTR(float v) {
    buildingMaterial().SetFloat("_CleartxtrFiller", v);
}

void BuildingClearStateChanger::OnFoamComplete() {
    // Cleared whether or not there is a hub; left set, it would block all later checks.
    TweenProcessFlag = false;
    if (GameEventsController* hub = Services::hub()) {
        hub->OnFoamComplete();
    }
}

void BuildingClearStateChanger::OnClearComplete() {
    TweenProcessFlag = false;
    if (GameEventsController* hub = Services::hub()) {
        hub->OnClearComplete();
    }
    buildingModel->buildingCleaningState = State::Clear;
}

}  // namespace game
