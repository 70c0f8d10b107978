#pragma once

#include <cstdint>

namespace engine {

namespace internal {
struct FramePhases;
}  // namespace internal

// The engine's clocks, advanced once per frame step. Seconds everywhere.
class TimeState {
public:
    // A frame never advances game time by more than this, however long the real frame took.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
    static constexpr double kFixedDeltaTime = 0.02;

    double time = 0;               // game time at the start of this frame; stops at time scale 0
    double deltaTime = 0;          // game seconds since the previous frame
    double unscaledTime = 0;       // like time, without the time scale
    double unscaledDeltaTime = 0;  // like deltaTime, without the time scale
    double realtimeSinceStartup = 0;
    double fixedTime = 0;  // game time of the last fixed step
    double timeScale = 1;
    int64_t frameCount = 0;  // frames begun so far; the first frame step is frame 1
    bool inFixedStep = false;

private:
    friend struct internal::FramePhases;
    // Starts a frame: real time moves by `realDelta` (the back end's measurement, or the fixed
    // headless step), game time by the capped delta times the time scale.
    void BeginFrame(double realDelta);
};

// What game code reads: the clocks of the running engine.
struct Time {
    static float time();
    // Inside FixedUpdate and the physics step this is the fixed step.
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
};

}  // namespace engine
