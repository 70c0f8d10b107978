/*
 * Drives an element's pose from its named clips. Play looks a clip up and sets its pose at time 0,
 * Advance moves the time on and samples again, and StopPlayback returns to rest. Play and Advance
 * both sample through Posed, so the still switch affects them alike.
 */
#include "engine/ui/animator.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

UiPose Posed(const Engine& engine, const AnimationClip& clip, float seconds) {
    UiPose pose = clip.Sample(seconds);
    const auto* motion = engine.FindService<AnimatorMotion>();
    if (motion && motion->still) {
        // A state that would carry the element away (a slide to the side) fades it instead.
        const float away = glm::length(pose.offset) / AnimatorMotion::kFadeDistance;
        // Uses the offset before it is cleared below. An offset of 100 units keeps 0.75 of the
        // alpha; from 400 on, the clamp holds it at 0.
        pose.color.a *= std::clamp(1 - away, 0.0f, 1.0f);
        pose.scale = glm::vec2(1);
        pose.offset = glm::vec2(0);
    }
    return pose;
}

}  // namespace

Animator::Animator() : clips_(StandardClips()) {}

const AnimationClip* Animator::Find(std::string_view state) const {
    for (const AnimationClip& clip : clips_) {
        if (clip.name == state) {
            return &clip;
        }
    }
    return nullptr;
}

void Animator::AddState(AnimationClip clip) {
    for (AnimationClip& existing : clips_) {
        // Replacing in place keeps names unique. If that state is playing, the new clip takes over
        // at the next Advance, which looks it up by name.
        if (existing.name == clip.name) {
            existing = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

bool Animator::HasState(std::string_view state) const {
    return Find(state) != nullptr;
}

void Animator::Play(std::string_view state) {
    const AnimationClip* clip = Find(state);
    if (!clip) {
        Log::Warning("animator has no state '" + std::string(state) + "'", gameObject());
        return;
    }
    // Kept as a name, not a pointer, because AddState may reallocate clips_.
    current_ = clip->name;
    time_ = 0;
    playing_ = true;
    playPhase_ = engine().Service<UiSystem>().phasesRun();
    pose_ = Posed(engine(), *clip, 0);
}

void Animator::StopPlayback() {
    current_.clear();
    time_ = 0;
    playing_ = false;
    pose_ = UiPose{};
}

void Animator::OnDisable() {
    StopPlayback();
}

void Animator::Advance(float gameDelta, float realDelta) {
    if (!playing_) {
        return;
    }
    const AnimationClip* clip = Find(current_);
    if (!clip) {
        StopPlayback();
        return;
    }
    if (engine().Service<UiSystem>().phasesRun() != playPhase_) {
        time_ += useUnscaledTime ? realDelta : gameDelta;
    }
    // Clamped before sampling, so a long frame cannot carry stateTime past the clip's length.
    if (!clip->loop && time_ >= clip->duration) {
        time_ = clip->duration;
        playing_ = false;
    }
    pose_ = Posed(engine(), *clip, time_);
}

}  // namespace engine::ui
