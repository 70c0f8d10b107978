/*
 * Runs a real building from the factory and raises hub events to see which dirt effect ends and
 * which goes on. The fixture makes the hub first, then builds and lets frames pass, so each test
 * begins with live particles in the air. Endings are checked through the particles' remaining
 * lifetimes and the emitters' state.
 */
#include "game/gameplay/building_control.h"

#include <gtest/gtest.h>

#include "game/gameplay/building_factory.h"
#include "tests/support/gameplay_test_support.h"

namespace game {
namespace {

// A building whose dirt effects have run for half a second.
class BuildingControlTest : public testing::GameplayTest {
protected:
    // The hub has to exist before the building starts, because Start subscribes only if it finds
    // one.
    BuildingControlTest() : hub(MakeHub()) {
        RegisterTestBuilding("Room_A/Bld_A_01");
        building = BuildingFactory(1, 1, MakeAnchors()).Build();
        control = building->GetComponent<BuildingControl>();
        Frames(30);
    }

    std::vector<engine::ParticleEmitter*> Emitters(engine::Transform* effect) const {
        return effect->gameObject()->GetComponentsInChildren<engine::ParticleEmitter>();
    }
    engine::AudioSource* Sound() const {
        return control->SmokeEmitter->gameObject()->GetComponent<engine::AudioSource>();
    }
    // Every emitter of the effect has stopped and its live particles have `lifetime` left.
    void ExpectEnded(engine::Transform* effect, float lifetime) const {
        for (engine::ParticleEmitter* emitter : Emitters(effect)) {
            EXPECT_FALSE(emitter->isEmitting());
            // Without live particles the loop below would check nothing and pass.
            ASSERT_GT(emitter->particleCount(), 0);
            for (const engine::Particle& p : emitter->particles()) {
                EXPECT_FLOAT_EQ(p.remainingLifetime, lifetime);
            }
        }
    }
    void ExpectRunning(engine::Transform* effect) const {
        for (engine::ParticleEmitter* emitter : Emitters(effect)) {
            EXPECT_TRUE(emitter->isEmitting());
            EXPECT_GT(emitter->particleCount(), 0);
        }
    }

    GameEventsController& hub;
    engine::GameObject* building = nullptr;
    BuildingControl* control = nullptr;
};

TEST_F(BuildingControlTest, BothDirtEffectsRunFromTheFirstFrame) {
    EXPECT_TRUE(control->FireEmitter->gameObject()->activeSelf());
    EXPECT_TRUE(control->SmokeEmitter->gameObject()->activeSelf());
    // Two emitters under one effect: ending only the first one found would fail the tests below.
    ASSERT_EQ(Emitters(control->FireEmitter).size(), 2u);
    ExpectRunning(control->FireEmitter);
    ExpectRunning(control->SmokeEmitter);
    EXPECT_TRUE(Sound()->isPlaying());
}

TEST_F(BuildingControlTest, FoamEndsTheFireWithinAFifthOfASecond) {
    hub.OnFoamComplete();
    // Checked before any frame passes, while the remaining time is still exactly the value
    // written.
    ExpectEnded(control->FireEmitter, 0.2f);
    // Foam must leave the smoke and its sound alone; they wait for the clear event.
    ExpectRunning(control->SmokeEmitter);
    EXPECT_TRUE(Sound()->isPlaying());
    Frames(15);  // 0.25 s
    for (engine::ParticleEmitter* emitter : Emitters(control->FireEmitter)) {
        EXPECT_EQ(emitter->particleCount(), 0);
    }
}

TEST_F(BuildingControlTest, CleanEndsTheSmokeAndItsSound) {
    hub.OnFoamComplete();
    Frames(15);
    hub.OnClearComplete();
    ExpectEnded(control->SmokeEmitter, 0.7f);
    EXPECT_FALSE(Sound()->isPlaying());
    hub.OnClearComplete();  // a second one only stops the stopped sound again
    EXPECT_FALSE(Sound()->isPlaying());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(BuildingControlTest, ADestroyedBuildingLeavesTheHub) {
    // Counts are compared with their own earlier values, so other listeners on the hub do not
    // matter.
    const size_t foam = hub.OnFoamCompleteEvent.ListenerCount();
    const size_t clear = hub.OnClearCompleteEvent.ListenerCount();
    engine::Destroy(building);
    // One frame lets the destruction take effect before the listeners are counted.
    Frames(1);
    EXPECT_EQ(hub.OnFoamCompleteEvent.ListenerCount(), foam - 1);
    EXPECT_EQ(hub.OnClearCompleteEvent.ListenerCount(), clear - 1);
    // Raised with the building gone: a subscription left behind would call into a destroyed
    // component.
    hub.OnFoamComplete();
    hub.OnClearComplete();
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace game
