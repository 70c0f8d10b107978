#pragma once

#include <vector>

namespace engine {

class Engine;
class TimeState;

// Something the tween phase steps once per frame, after the routines (the value tweens of
// packages/tween are). It joins the tween system while it is enabled.
class Tweened {
public:
    // This frame's clocks; `deltaTime` or `unscaledDeltaTime` as the tween keeps time.
    virtual void StepTween(const TimeState& time) = 0;

protected:
    ~Tweened() = default;
};

// The tween phase: steps every tween that has joined, in the order they joined. A tween that
// leaves during the phase is not stepped again; one that joins waits for the next phase.
class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void Add(Tweened* tween) { tweens_.push_back(tween); }
    void Remove(Tweened* tween);

private:
    void StepAll();
    Engine& engine_;
    std::vector<Tweened*> tweens_;
};

}  // namespace engine
