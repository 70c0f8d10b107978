#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/animation_clip.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// Plays named states (short clips) on its UI object; the pose applies to the object and
// everything below it. It starts with StandardClips(); AddState adds or replaces one.
//
// Timing: Play takes effect at once (a query in the same frame sees the state at its start) and
// the pose of time 0 is drawn in that frame's UI phase; each later UI phase first moves the
// state on by the game's deltaTime (real time with useUnscaledTime). A state that has run its
// length holds its last pose and stops playing. Playing a state again restarts it.
// StopPlayback ends the state and puts the object back at rest. Deactivating the object stops the
// state too (a window shown again starts from rest and plays its opening state in OnEnable).
//
// With the running engine's AnimatorMotion::still set, every state keeps its colour and alpha but
// neither zooms nor moves: a window that would pop in fades in where it rests, and one that would
// slide away fades out as it would have gone (fully by AnimatorMotion::kFadeDistance units).
class Animator : public UiBehaviour {
public:
    Role uiRole() const final { return Role::Animator; }

    Animator();

    bool useUnscaledTime = false;
    // When set, the object's own graphics (a full-screen backdrop behind a window) take only the
    // state's colour and keep their rest size and place, and cover nothing (take no taps) while
    // faded out entirely; its children take the whole pose.
    bool posesChildrenOnly = false;

    void AddState(AnimationClip clip);
    bool HasState(std::string_view state) const;
    // Unknown states are logged as a warning and change nothing.
    void Play(std::string_view state);
    void StopPlayback();

    bool isPlaying() const { return playing_; }
    // The state played last ("" when none since the last stop), and its seconds so far.
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    const UiPose& pose() const { return pose_; }

    // The UI phase's step.
    void Advance(float gameDelta, float realDelta);

protected:
    void OnDisable() override;

private:
    const AnimationClip* Find(std::string_view state) const;

    std::vector<AnimationClip> clips_;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    // UI phases run before the last Play; the first phase after it adds no time.
    int64_t playPhase_ = -1;
    UiPose pose_;
};

// The engine's switch for motion in UI states (a game's reduced-motion option): off by default.
struct AnimatorMotion {
    static constexpr float kFadeDistance = 400;  // reference units
    bool still = false;
};

}  // namespace engine::ui
