/*
 * Feeds pointer events, control switches and the audio setting to a SoundEnabler and checks
 * whether its looping source plays. The input is pushed first and a frame run after it, because
 * the enabler looks at its conditions only in Update. The canvas and image exist to give the
 * pointer some UI to be over.
 */
#include "game/audio/sound_enabler.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/audio_test_support.h"

namespace game {
namespace {

// A looping hiss with its enabler, the controls on, and a UI button-sized image in the
// screen's top-left corner.
class SoundEnablerTest : public testing::AudioTest {
protected:
    SoundEnablerTest() {
        engine.screen.width = 400;
        engine.screen.height = 800;
        engine::GameObject* canvas =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* button = engine::GameObject::CreateWith<engine::ui::RectTransform>(
            "Button", canvas->transform());
        static_cast<engine::ui::RectTransform*>(button->transform())->Pin({0, 1}, {300, 300});
        button->AddComponent<engine::ui::Image>();

        engine::GameObject* jet = Dormant("Jet");
        source = jet->GetComponent<engine::AudioSource>();
        source->clip = Clip("hiss", 1);
        source->SetLoop(true);
        jet->AddComponent<SoundEnabler>();
        jet->SetActive(true);
        // The first frame runs Start, which stops the source, so the tests begin in silence;
        // anything recorded while building is then dropped.
        Frames(1);
        Taken("sound");
    }

    // Screen points with y counted upwards: on a screen 800 high, 780 is 20 below the top edge, on
    // the corner image, while 300 lies under the middle and clear of it.
    static constexpr glm::vec2 kOnGame{200, 300};
    static constexpr glm::vec2 kOnUi{20, 780};
    engine::AudioSource* source = nullptr;
};

TEST_F(SoundEnablerTest, HeardExactlyWhileAFingerIsDownOnTheGame) {
    EXPECT_FALSE(source->isPlaying());
    engine.input.PushPrimaryDown(kOnGame);
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    engine.input.PushPrimaryMove(kOnGame + glm::vec2(30, 0));
    Frames(30);
    EXPECT_EQ(Taken("sound"), std::vector<std::string>{"hiss"});  // not restarted while held
    engine.input.PushPrimaryUp(kOnGame);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundEnablerTest, StopsOnUiOnControlsOffAndWithAudioOffThenComesBack) {
    // One condition for sounding: how to break it, how to restore it, and a name for it in failure
    // messages.
    struct Step {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Step steps[] = {
        {"finger onto the UI", [&] { engine.input.PushPrimaryMove(kOnUi); },
         [&] { engine.input.PushPrimaryMove(kOnGame); }},
        {"controls off", [&] { hub->TurnControls(false); }, [&] { hub->TurnControls(true); }},
        {"audio off", [&] { SetAudio(false); }, [&] { SetAudio(true); }},
    };
    // The finger stays down through all the steps, so each one breaks a single condition while the
    // others hold.
    engine.input.PushPrimaryDown(kOnGame);
    Frames(1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(source->isPlaying());
        step.spoil();
        Frames(1);
        EXPECT_FALSE(source->isPlaying());
        step.mend();
        // One frame is enough, as Update finds the source silent though it should sound and calls
        // Play without a new touch.
        Frames(1);
        EXPECT_TRUE(source->isPlaying());
    }
}

TEST_F(SoundEnablerTest, AudioOffFromTheStartNeverSounds) {
    SetAudio(false);
    Taken("sound");
    // The finger and the controls would allow the sound on all ten frames; the audio setting alone
    // keeps it from starting.
    engine.input.PushPrimaryDown(kOnGame);
    Frames(10);
    EXPECT_TRUE(Taken("sound").empty());
}

}  // namespace
}  // namespace game
