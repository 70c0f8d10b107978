#pragma once

#include <functional>
#include <vector>

#include "engine/core/tween_system.h"
#include "engine/engine.h"

namespace tween {

enum class Easing { EaseOutExpo, Linear, EaseInOutSine, EaseOutBack };

struct ValueTweenSettings {
    float from = 0;
    float to = 1;
    float duration = 1;  // seconds
    Easing easing = Easing::EaseOutExpo;
    bool ignoreTimeScale = false;  // real time instead of game time
    // Called on every step with the current value, the last time with exactly `to`.
    std::function<void(float)> onUpdate;
    // Called once, right after the last step.
    std::function<void()> onComplete;
};

// A number moving from a start to an end value, hosted by a scene object: it pauses while the
// object is inactive and dies with it without completing. Tweens step in the engine's tween
// phase, after the routines, in the order they were started. The component removes itself
// once it has completed.
class ValueTween : public engine::Behaviour, public engine::Tweened {
public:
    explicit ValueTween(ValueTweenSettings settings) : settings_(std::move(settings)) {}

    float value() const { return value_; }
    bool completed() const { return completed_; }
    // Called by the tween phase.
    void StepTween(const engine::TimeState& time) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ValueTweenSettings settings_;
    float elapsed_ = 0;
    float value_ = 0;
    bool completed_ = false;
};

// Starts a tween on `host`; the first step comes in the tween phase of this frame or the next.
ValueTween* ValueTo(engine::GameObject* host, ValueTweenSettings settings);

// The value of an easing curve at `progress` (0 to 1) between `from` and `to`; exactly `to` at 1.
float Ease(Easing easing, float from, float to, float progress);

}  // namespace tween
