/*
 * Checks the frame clocks and the fixed step by running whole frames through the engine fixture.
 */
#include "engine/core/time.h"

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class TimeTest : public testing::EngineTest {};

TEST_F(TimeTest, LongFramesAreCappedAndTheTimeScaleOnlyTouchesGameTime) {
    Frames(1, 2.0);  // a two-second hitch
    EXPECT_DOUBLE_EQ(engine.time.deltaTime, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(engine.time.realtimeSinceStartup, 2.0);

    Time::SetTimeScale(0.5f);
    Frames(1, 0.1);
    EXPECT_DOUBLE_EQ(engine.time.deltaTime, 0.05);
    EXPECT_DOUBLE_EQ(engine.time.unscaledDeltaTime, 0.1);

    Time::SetTimeScale(0);
    const double before = engine.time.time;
    Frames(10, 0.1);
    EXPECT_EQ(engine.time.time, before);
    // The capped hitch gives 1/3, the half-speed frame 0.1 and the ten stopped frames 1.0, so
    // unscaled time ran on while game time stood still.
    EXPECT_NEAR(engine.time.unscaledTime, 1.0 / 3.0 + 0.1 + 1.0, 1e-9);
}

TEST_F(TimeTest, FixedUpdateRunsOncePerTwentyMillisecondsOfGameTime) {
    struct Counter : Behaviour {
        int fixed = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            // Read inside the fixed step, where deltaTime gives 0.02 and not the frame's 1/60.
            fixedDelta = Time::deltaTime();
        }
    };
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    int physicsSteps = 0;
    engine.hooks.physicsStep.push_back([&] { ++physicsSteps; });
    Frames(60);  // one second at 60 frames a second
    // The 60 frames add up to 1 s of game time, and 1 / 0.02 = 50 steps.
    EXPECT_EQ(counter->fixed, 50);
    EXPECT_EQ(physicsSteps, 50);
    EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);

    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(counter->fixed, 50);
}

}  // namespace
}  // namespace engine
