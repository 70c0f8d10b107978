/*
 * Follows vibrations from their triggers to the recorded haptic calls: direct calls, the hub's
 * completion events, spray hits with their rate limit, and a finger held down. Reading the
 * recorded calls also empties them, so each check sees only what came since the one before. The
 * hit and touch fixtures build on the basic one and make a manager first, since without it nothing
 * would be recorded.
 */
#include "game/audio/device_vibration_manager.h"

#include <gtest/gtest.h>

#include "game/audio/particle_collide_handler.h"
#include "game/audio/touch_vibro_controller.h"
#include "packages/haptics/haptics.h"
#include "tests/support/audio_test_support.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

class VibrationTest : public testing::AudioTest {
protected:
    // Returns the object so that a test can deactivate the manager through it.
    engine::GameObject* MakeManager() {
        engine::GameObject* object = engine::GameObject::Create("Vibration");
        object->AddComponent<DeviceVibrationManager>();
        return object;
    }
};

TEST_F(VibrationTest, SuccessAndTickReachTheHapticsWithAManagerAndTheSettingOn) {
    MakeManager();
    EXPECT_TRUE(haptics::IsInitialized());
    DeviceVibrationManager::TriggerSuccess();
    DeviceVibrationManager::Vibrate();
    EXPECT_EQ(Taken("haptic"), (Names{"success", "impact"}));
}

TEST_F(VibrationTest, NothingReachesTheHapticsWithoutAManagerOrWithTheSettingOff) {
    // No manager exists yet, so `present` stops these two calls; after MakeManager only the
    // setting can.
    DeviceVibrationManager::TriggerSuccess();
    DeviceVibrationManager::Vibrate();
    EXPECT_TRUE(Taken("haptic").empty());
    MakeManager();
    SetVibrate(false);
    DeviceVibrationManager::TriggerSuccess();
    DeviceVibrationManager::Vibrate();
    EXPECT_TRUE(Taken("haptic").empty());
    SetVibrate(true);  // read anew at each call
    DeviceVibrationManager::Vibrate();
    EXPECT_EQ(Taken("haptic"), Names{"impact"});
}

TEST_F(VibrationTest, DisablingAManagerReleasesButLaterCallsStillVibrate) {
    engine::GameObject* object = MakeManager();
    object->SetActive(false);
    EXPECT_FALSE(haptics::IsInitialized());
    EXPECT_TRUE(DeviceVibrationManager::present);
    DeviceVibrationManager::TriggerSuccess();
    EXPECT_EQ(Taken("haptic"), Names{"success"});
}

TEST_F(VibrationTest, FoamAndClearCompleteTriggerTheSuccessPattern) {
    MakeManager();
    // Raised on the hub rather than called on the manager, so the wiring between the two is
    // covered as well.
    hub->OnFoamComplete();
    hub->OnClearComplete();
    EXPECT_EQ(Taken("haptic"), (Names{"success", "success"}));
}

// The handler's physics step at game time `t` after a hit now and then.
class CollideTest : public VibrationTest {
protected:
    CollideTest() {
        MakeManager();
        handler = engine::GameObject::Create("Building")->AddComponent<ParticleCollideHandler>();
    }
    void Hit() { handler->OnParticleCollision({}); }
    ParticleCollideHandler* handler = nullptr;
};

TEST_F(CollideTest, TicksAtMostOncePerPeriodAndNeverWithoutAHit) {
    // 0.02 s physics steps: run half a second of frames without hits.
    Frames(30);
    EXPECT_TRUE(Taken("haptic").empty());
    Hit();
    // Two hits before one step still give one tick: a hit only marks the handler as colliding, and
    // the tick clears that mark.
    Hit();
    Frames(1);
    EXPECT_EQ(Taken("haptic"), Names{"impact"});
    // collideTimer holds the game time of the last tick, from which the next period is measured.
    const float tick = handler->collideTimer;
    // Keep hitting every frame: the next tick waits for more than 0.2 s of game time.
    int ticks = 0;
    // Sixty frames are only an upper limit, far beyond the period; the loop ends at the first
    // tick, and the check after it fails if none came.
    for (int i = 0; i < 60; ++i) {
        Hit();
        Frames(1);
        ticks += static_cast<int>(Taken("haptic").size());
        if (ticks == 1) {
            EXPECT_GT(handler->collideTimer, tick + ParticleCollideHandler::collidePeriodThreshold);
            break;
        }
    }
    EXPECT_EQ(ticks, 1);
}

// The physics step called by hand at a chosen game time.
struct SteppedHandler : ParticleCollideHandler {
    using ParticleCollideHandler::FixedUpdate;
};

TEST_F(VibrationTest, AHitExactlyAtThePeriodWaitsForALaterStep) {
    MakeManager();
    auto* handler = engine::GameObject::Create("Building")->AddComponent<SteppedHandler>();
    handler->collideTimer = 1.0f;
    handler->OnParticleCollision({});
    // The sum is made in float and only then widened, so the time lands exactly on the bound, 1.0
    // + 0.2. The elapsed time must exceed the period, so no tick comes yet.
    engine.time.time = static_cast<double>(1.0f + ParticleCollideHandler::collidePeriodThreshold);
    handler->FixedUpdate();
    EXPECT_TRUE(Taken("haptic").empty());
    EXPECT_TRUE(handler->isColliding);
    engine.time.time += 0.01;
    // No new hit is made: the one held back by the period is kept and ticks now.
    handler->FixedUpdate();
    EXPECT_EQ(Taken("haptic"), Names{"impact"});
    EXPECT_FALSE(handler->isColliding);
    EXPECT_FLOAT_EQ(handler->collideTimer, static_cast<float>(engine.time.time));
}

class TouchVibroTest : public VibrationTest {
protected:
    TouchVibroTest() {
        MakeManager();
        touch = engine::GameObject::Create("Touch")->AddComponent<TouchVibroController>();
        Frames(1);  // it hears the controls from now on
        hub->TurnControls(true);
        // Drops whatever the setup recorded, so the tests count from zero.
        Taken("haptic");
    }
    TouchVibroController* touch = nullptr;
};

TEST_F(TouchVibroTest, TicksEveryFrameAFingerIsDownWithTheControlsOn) {
    engine.input.PushPrimaryDown({10, 10});
    Frames(5);
    EXPECT_EQ(Taken("haptic").size(), 5u);
    // The finger is still down, so the silence that follows comes from the controls alone.
    hub->TurnControls(false);
    EXPECT_FALSE(touch->controlsAvailable);
    Frames(5);
    EXPECT_TRUE(Taken("haptic").empty());
    // The controls are on again, which leaves the lifted finger as the only reason for silence.
    hub->TurnControls(true);
    engine.input.PushPrimaryUp({10, 10});
    Frames(5);
    EXPECT_TRUE(Taken("haptic").empty());
}

}  // namespace
}  // namespace game
