#include "packages/tween/value_tween.h"

#include <algorithm>

#include <tweeny/tweeny.h>

namespace tween {

namespace {

// Keeps the live tweens and steps them once per frame in the engine's tween phase.
class TweenSystem {
public:
    TweenSystem() {
        engine::Engine::Get().hooks.tweens.push_back([this] { StepAll(); });
    }
    void Add(ValueTween* t) { tweens_.push_back(t); }
    void Remove(ValueTween* t) {
        std::replace(tweens_.begin(), tweens_.end(), t, static_cast<ValueTween*>(nullptr));
    }

private:
    void StepAll() {
        const engine::TimeState& time = engine::Engine::Get().time;
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            ValueTween* t = tweens_[i];
            if (t && !t->IsDestroyRequested()) {
                t->Step(static_cast<float>(time.deltaTime));
            }
        }
        std::erase(tweens_, nullptr);
    }
    std::vector<ValueTween*> tweens_;
};

template <class Curve>
float Run(Curve curve, float from, float to, float progress) {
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
    return to;
}

void ValueTween::OnEnable() {
    engine::Engine::Get().Service<TweenSystem>().Add(this);
}

void ValueTween::OnDisable() {
    engine::Engine::Get().Service<TweenSystem>().Remove(this);
}

void ValueTween::Step(float delta) {
    if (completed_) {
        return;
    }
    if (settings_.ignoreTimeScale) {
        delta = static_cast<float>(engine::Engine::Get().time.unscaledDeltaTime);
    }
    elapsed_ += delta;
    const float progress = settings_.duration > 0 ? elapsed_ / settings_.duration : 1.0f;
    value_ = Ease(settings_.easing, settings_.from, settings_.to, progress);
    if (settings_.onUpdate) {
        settings_.onUpdate(value_);
    }
    if (progress >= 1.0f) {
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
