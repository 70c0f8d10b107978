/*
 * Drives the overlay through simulated keys, taps and touches, one frame at a time, and checks
 * what the panel shows, what it publishes as getters and which taps it keeps from the game. The
 * fixture lays a game button under the panel's place, and its tap count tells whether a tap got
 * through. Input is pushed first and takes effect in the frames run after it, so each helper ends
 * by running frames.
 */
#include "game/app/diagnostics_overlay.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/particles/particle_emitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "game/app/debug.h"
#include "game/app/messenger.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A portrait screen with the message list set up, a game button across the top of the screen
// (under where the panel shows) and the overlay, hidden.
class DiagnosticsOverlayTest : public engine::testing::EngineTest {
protected:
    DiagnosticsOverlayTest() {
        engine.screen.width = 1080;
        engine.screen.height = 1920;
        // The message list is reached through static calls, so it is put back to its starting
        // state here to keep one test's lines out of the next.
        MSGR::firstTimeInit = true;
        MSGR::messStrs().clear();
        engine::GameObject::Create("Messenger")->AddComponent<Messenger>();
        engine::GameObject* canvas =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* gameButton = engine::GameObject::CreateWith<engine::ui::RectTransform>(
            "GameButton", canvas->transform());
        // The button covers the top 400 of the 1920 high screen, y from 1520 to 1920, which takes
        // in the tap point at 1850.
        static_cast<engine::ui::RectTransform*>(gameButton->transform())
            ->Pin({0.5f, 1}, {1080, 400});
        gameButton->AddComponent<engine::ui::Image>();
        gameButton->AddComponent<engine::ui::Button>()->onClick.AddListener([this] { ++gameTaps; });
        overlay = DiagnosticsOverlay::Build(canvas->transform());
        Frames(1);
    }

    void Tap(glm::vec2 at) {
        engine.input.PushPrimaryDown(at);
        Frames(1);
        engine.input.PushPrimaryUp(at);
        Frames(1);
    }
    // The release gets a frame of its own, so that the next call is a new key press and toggles
    // again.
    void PressF1() {
        engine.input.PushKey(engine::KeyCode::F1, true);
        Frames(1);
        engine.input.PushKey(engine::KeyCode::F1, false);
        Frames(1);
    }
    // `fingers` touches down together, held for `seconds`, then lifted together.
    void FingerTap(int fingers, double seconds) {
        for (int i = 0; i < fingers; ++i) {
            engine.input.PushTouch(10 + i, engine::TouchPhase::Began, {300.0f + 100 * i, 900});
        }
        Frames(1);
        // Frames last a sixtieth of a second: 0.45 s is 27 frames, and the lift comes one frame
        // later, 28 / 60 = 0.47 s after the start and within the limit of 0.5. For 0.7 s it is 43
        // / 60 = 0.72, too long.
        Frames(static_cast<int>(seconds * 60));
        for (int i = 0; i < fingers; ++i) {
            engine.input.PushTouch(10 + i, engine::TouchPhase::Ended, {300.0f + 100 * i, 900});
        }
        Frames(2);
    }
    // Only elements now in the UI description are found, so the fallback text tells a hidden panel
    // from an empty label.
    std::string PanelText(const std::string& name) const {
        for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
            if (info.name == name) {
                return info.text;
            }
        }
        return "(not shown)";
    }

    DiagnosticsOverlay* overlay = nullptr;
    int gameTaps = 0;
    const glm::vec2 underThePanel{100, 1850};
};

TEST_F(DiagnosticsOverlayTest, F1ShowsAndHidesItAndHiddenItTakesNoTap) {
    EXPECT_FALSE(overlay->shown());
    EXPECT_EQ(PanelText("Figures"), "(not shown)");
    Tap(underThePanel);
    EXPECT_EQ(gameTaps, 1);  // hidden, the game gets the tap

    PressF1();
    ASSERT_TRUE(overlay->shown());
    // Equal frames of 1000 / 60 ms keep the average at 16.7 from the first one on.
    EXPECT_THAT(PanelText("Figures"), HasSubstr("frame 16.7 ms"));
    Tap(underThePanel);
    EXPECT_EQ(gameTaps, 1);  // shown, the panel keeps it

    PressF1();
    EXPECT_FALSE(overlay->shown());
    Tap(underThePanel);
    EXPECT_EQ(gameTaps, 2);
}

TEST_F(DiagnosticsOverlayTest, OnlyAQuickTapOfExactlyThreeFingersToggles) {
    struct Case {
        int fingers;
        double seconds;
        bool shown;  // afterwards, starting hidden each time
    };
    // The times lie on both sides of the half-second limit, and the finger counts on both sides of
    // three, since four must fail as well as two.
    const Case cases[] = {
        {3, 0, true},  {3, 0.3, true}, {3, 0.45, true}, {3, 0.7, false},
        {2, 0, false}, {4, 0, false},  {1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fingers << " fingers, " << c.seconds << " s");
        overlay->Show(false);
        FingerTap(c.fingers, c.seconds);
        EXPECT_EQ(overlay->shown(), c.shown);
    }
    overlay->Show(false);
    FingerTap(3, 0);
    FingerTap(3, 0);
    EXPECT_FALSE(overlay->shown());  // a second tap hides it again
}

// The four calls take different routes: the thrown log and the unhandled exception reach the
// message list, the logged error reaches only the error list, and the plain log reaches neither.
TEST_F(DiagnosticsOverlayTest, ListsThrownMessagesUnhandledErrorsAndLoggedErrors) {
    Debug::Log("banner Loaded", true);
    Debug::Log("not for the screen");
    Debug::LogError("no offer window", true);
    engine::Log::Exception(std::runtime_error("unhandled in a handler"));
    PressF1();
    // The message list keeps to its rules: errors written through the facade stay out of it.
    EXPECT_THAT(overlay->Messages(), ElementsAre("banner Loaded", "unhandled in a handler"));
    EXPECT_THAT(overlay->errors(), ElementsAre("no offer window"));
    EXPECT_EQ(PanelText("Messages"), "banner Loaded\nunhandled in a handler");
    EXPECT_EQ(PanelText("Errors"), "no offer window");

    for (int i = 0; i < 10; ++i) {
        Debug::Log("message " + std::to_string(i), true);
    }
    Frames(1);
    // The two earlier messages and "message 0" to "message 3" have made way, which leaves "message
    // 4" to "message 9".
    ASSERT_EQ(overlay->Messages().size(), 6u);  // the newest few
    EXPECT_EQ(overlay->Messages().back(), "message 9");
}

TEST_F(DiagnosticsOverlayTest, FiguresCountTheLiveParticlesOfActiveEmitters) {
    engine::GameObject* jet = engine::GameObject::Create("Jet");
    auto* emitter = jet->AddComponent<engine::ParticleEmitter>();
    emitter->emissionRate = 100;
    // Longer than the test runs, so no particle dies: 30 frames are half a second, about 50
    // particles at this rate.
    emitter->startLifetime = 10;
    engine::GameObject* idle = engine::GameObject::Create("Idle");
    idle->AddComponent<engine::ParticleEmitter>()->emissionRate = 100;
    Frames(30);
    // Switched off only after it has emitted, so the equal counts below show that its particles
    // have left the sum.
    idle->SetActive(false);
    EXPECT_GT(emitter->particleCount(), 0);
    EXPECT_EQ(overlay->liveParticles(), emitter->particleCount());
    PressF1();
    // The two frames of the key press emit more particles, so the expected count is read again
    // here.
    EXPECT_THAT(overlay->FiguresText(),
                HasSubstr("particles " + std::to_string(emitter->particleCount())));
    EXPECT_THAT(overlay->FiguresText(), HasSubstr("draw calls 0"));  // headless: nothing drawn
    EXPECT_NEAR(overlay->frameMilliseconds(), 1000.0f / 60, 0.01f);
}

TEST_F(DiagnosticsOverlayTest, EachDebugActionGetsAButtonThatRunsIt) {
    int adverts = 0;
    int resets = 0;
    overlay->AddAction("Test advert", [&] { ++adverts; });
    overlay->AddAction("Reset", [&] { ++resets; });
    EXPECT_THAT(overlay->actionNames(), ElementsAre("Test advert", "Reset"));
    EXPECT_FALSE(engine::ui::LocateUi("Test advert"));  // hidden: no button to reach
    PressF1();
    const std::optional<glm::vec2> advert = engine::ui::LocateUi("Test advert");
    ASSERT_TRUE(advert);
    Tap(*advert);
    Tap(*advert);
    Tap(*engine::ui::LocateUi("Reset"));
    EXPECT_EQ(adverts, 2);
    EXPECT_EQ(resets, 1);
    // The action buttons lie over the game button, so a zero here shows that their taps went no
    // further.
    EXPECT_EQ(gameTaps, 0);
}

}  // namespace
}  // namespace game
