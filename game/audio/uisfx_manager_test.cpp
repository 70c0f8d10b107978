/*
 * Checks the UI click and the rule of one instance for both UISFXManager and SFXManager. Objects
 * are activated only after their component is added and set up, as activation runs Awake, where a
 * manager claims the instance or destroys its own object.
 */
#include "game/audio/uisfx_manager.h"

#include <gtest/gtest.h>

#include "game/audio/sfx_manager.h"
#include "tests/support/audio_test_support.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

class UISFXManagerTest : public testing::AudioTest {
protected:
    UISFXManager* MakeClicker(const char* name = "UISFX") {
        engine::GameObject* object = Dormant(name);
        auto* manager = object->AddComponent<UISFXManager>();
        manager->clickSound = Clip("click", 0.05f);
        object->SetActive(true);
        return manager;
    }
};

TEST_F(UISFXManagerTest, ClickPlaysOnceAClickAndOverlaps) {
    UISFXManager* manager = MakeClicker();
    UISFXManager::ClickSound();
    // No frame passes between the calls, so the second click starts while the first still sounds;
    // both must be recorded.
    UISFXManager::ClickSound();
    EXPECT_EQ(Taken("sound"), (Names{"click", "click"}));
    EXPECT_TRUE(manager->audioSource->isPlaying());
}

TEST_F(UISFXManagerTest, AudioOffSilencesTheClick) {
    MakeClicker();
    SetAudio(false);
    UISFXManager::ClickSound();
    EXPECT_TRUE(Taken("sound").empty());
}

TEST_F(UISFXManagerTest, WithoutAManagerAClickDoesNothingQuietly) {
    UISFXManager::ClickSound();
    EXPECT_TRUE(Taken("sound").empty());
    // A missing manager counts as a normal case, so nothing may be logged either.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(UISFXManagerTest, SecondCopiesOfTheManagersRemoveThemselves) {
    UISFXManager* first = MakeClicker();
    engine::Ref<engine::GameObject> copy = MakeClicker("UISFX copy")->gameObject();
    engine::GameObject* holder = Dormant("SFX");
    auto* sfx = holder->AddComponent<SFXManager>();
    holder->SetActive(true);
    engine::GameObject* holderCopy = Dormant("SFX copy");
    holderCopy->AddComponent<SFXManager>();
    holderCopy->SetActive(true);
    // The object can still be reached here although its Awake has already asked for its
    // destruction; the Ref turns empty once that is carried out, which the frame below allows for.
    engine::Ref<engine::GameObject> secondHolder = holderCopy;
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(secondHolder);
    EXPECT_EQ(UISFXManager::instance.get(), first);
    EXPECT_EQ(SFXManager::instance.get(), sfx);
    EXPECT_FALSE(sfx->audioSource->isPlaying());
}

}  // namespace
}  // namespace game
