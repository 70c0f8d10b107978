/*
 * Moves a number along an easing curve over time. While enabled, a tween is registered with the
 * engine's tween system, which steps it; each step adds the frame's time, turns it into progress,
 * evaluates the curve and reports the value. The last step also reports completion and asks for
 * the component's removal.
 */
#include "packages/tween/value_tween.h"

#include <algorithm>

#include <tweeny/tweeny.h>

namespace tween {

namespace {

template <class Curve>
float Run(Curve curve, float from, float to, float progress) {
    // The tween is built afresh and sought by fraction, so 1000 is only its inner length,
    // unrelated to the settings' duration; `true` suppresses tweeny's callbacks.
    return tweeny::from(from).to(to).during(1000u).via(curve).seek(progress, true);
}

}  // namespace

float Ease(Easing easing, float from, float to, float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (progress >= 1.0f) {
        return to;  // the exponential curve only comes within a thousandth of its end
    }
    switch (easing) {
        case Easing::EaseOutExpo:
            return Run(tweeny::easing::exponentialOut, from, to, progress);
        case Easing::Linear:
            return Run(tweeny::easing::linear, from, to, progress);
        case Easing::EaseInOutSine:
            return Run(tweeny::easing::sinusoidalInOut, from, to, progress);
        case Easing::EaseOutBack:
            return Run(tweeny::easing::backOut, from, to, progress);
    }
    // Reached only by a value outside the enumeration.
    return to;
}

void ValueTween::OnEnable() {
    engine().Service<engine::TweenSystem>().Add(this);
}

void ValueTween::OnDisable() {
    engine().Service<engine::TweenSystem>().Remove(this);
}

void ValueTween::StepTween(const engine::TimeState& time) {
    // A step arriving after completion or a destroy request must not call back again.
    if (completed_ || IsDestroyRequested()) {
        return;
    }
    const double delta = settings_.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    elapsed_ += static_cast<float>(delta);
    // A duration of zero or less finishes on the first step and avoids the division.
    const float progress = settings_.duration > 0 ? elapsed_ / settings_.duration : 1.0f;
    value_ = Ease(settings_.easing, settings_.from, settings_.to, progress);
    if (settings_.onUpdate) {
        settings_.onUpdate(value_);
    }
    if (progress >= 1.0f) {
        // Set before the callback, so `completed()` is already true inside it.
        completed_ = true;
        if (settings_.onComplete) {
            settings_.onComplete();
        }
        engine::Destroy(this);
    }
}

ValueTween* ValueTo(engine::GameObject* host, ValueTweenSettings settings) {
    return host->AddComponent<ValueTween>(std::move(settings));
}

}  // namespace tween
