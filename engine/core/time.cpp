/*
 * Advances the engine's clocks by one frame and serves them to game code as floats. BeginFrame
 * derives the scaled values from the capped real delta, and the static readers look up the running
 * engine's state on each call.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void TimeState::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount;
    realtimeSinceStartup += realDelta;
    unscaledDeltaTime = std::min(realDelta, kMaximumDeltaTime);
    unscaledTime += unscaledDeltaTime;
    // At scale 0.5 a 2 s frame adds 2 s of real time, 1/3 s unscaled and 1/6 s of game time.
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
}

float Time::time() {
    return static_cast<float>(Engine::Get().time.time);
}
float Time::deltaTime() {
    const TimeState& t = Engine::Get().time;
    return static_cast<float>(t.inFixedStep ? TimeState::kFixedDeltaTime : t.deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().time.unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Get().time.unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Get().time.realtimeSinceStartup);
}
float Time::timeScale() {
    return static_cast<float>(Engine::Get().time.timeScale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so game time can stop but not run backwards.
    Engine::Get().time.timeScale = std::max(0.0f, scale);
}
int64_t Time::frameCount() {
    return Engine::Get().time.frameCount;
}

}  // namespace engine
