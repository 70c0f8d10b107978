#include "game/app/black_screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "tests/support/ui_test_scene.h"

namespace game {
namespace {

using engine::ui::testing::UiTestScene;

// Frames of 1/8 s and an opacity speed of 2: a quarter per frame, so four frames to black and four
// back, with no rounding in the way.
constexpr double kFrame = 0.125;

class BlackScreenTest : public ::testing::Test {
protected:
    BlackScreenTest() {
        engine::ui::Image* body = scene.ImageBox("Play", nullptr, {0.5f, 0.5f}, {400, 400});
        button = body->gameObject()->AddComponent<engine::ui::Button>();
        button->onClick.AddListener([this] { Record("click"); });
        fader = BuildBlackScreen(scene.root);
        fader->changeSpeed = 2;
        Frame();  // the scene's first frame
    }

    void Frame() { scene.Frame(kFrame); }
    void Record(const std::string& what) {
        calls.push_back(what + "@" + std::to_string(scene.engine.time.frameCount));
    }
    std::string Frame(int offset) const {
        return std::to_string(scene.engine.time.frameCount + offset);
    }
    float DrawnFaderAlpha() const {
        const auto& items = scene.engine.FindService<engine::UiDrawList>()->items;
        // The fader draws last, above the button.
        if (items.size() < 2) {
            return 0;
        }
        return items.back().color.a;
    }
    // A press and a release in the next frame's input.
    void QueueTap() {
        scene.engine.input.PushPrimaryDown(centre);
        scene.engine.input.PushPrimaryUp(centre);
    }

    UiTestScene scene;
    engine::ui::Button* button = nullptr;
    BlackScreen* fader = nullptr;
    std::vector<std::string> calls;
    const glm::vec2 centre{540, 960};
};

TEST_F(BlackScreenTest, ForcedBlackShowsAndCallsBackInTheNextFrameThenFadesBack) {
    const std::string next = Frame(1);
    fader->ForceSetBlackScreen([this] { Record("black"); }, [this] { Record("clear"); });
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"black@" + next});
    EXPECT_FLOAT_EQ(DrawnFaderAlpha(), 1);
    const std::string clearFrame = Frame(5);  // it stepped to 1.25; down to 0 in quarters
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"black@" + next, "clear@" + clearFrame}));
    EXPECT_FALSE(fader->enabled());
    EXPECT_FALSE(fader->myImage->raycastTarget);
}

TEST_F(BlackScreenTest, EmptyCallbacksFadeThereAndBackCallingNothing) {
    fader->SetBlackScreen({}, {});
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Frame();
        seen.push_back(fader->currentAlpha());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
    EXPECT_FALSE(fader->enabled());
    // Clear: only the button is drawn.
    EXPECT_EQ(scene.engine.FindService<engine::UiDrawList>()->items.size(), 1u);
}

TEST_F(BlackScreenTest, FadeRunsOnRealTimeWhileTheGameIsStopped) {
    scene.engine.time.timeScale = 0;
    fader->SetBlackScreen([this] { Record("black"); }, [this] { Record("clear"); });
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].substr(0, 5), "black");
    EXPECT_EQ(calls[1].substr(0, 5), "clear");
}

// A frame far longer than the engine's cap on frame time (a hitch, a phone waking up) moves the
// fade by its full real length: one second at speed 2 is black, and the next such frame is clear.
TEST_F(BlackScreenTest, LongFrameStepsTheFadeByItsWholeRealTime) {
    ASSERT_GT(1.0, engine::TimeState::kMaximumDeltaTime);
    fader->SetBlackScreen([this] { Record("black"); }, [this] { Record("clear"); });
    const std::string first = Frame(1);
    scene.Frame(1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"black@" + first});
    const std::string second = Frame(1);
    scene.Frame(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"black@" + first, "clear@" + second}));
    EXPECT_FALSE(fader->enabled());
}

// A long frame in the middle of a fade counts in full too: half way to black, one long frame of
// 0.5 s (over the cap) takes it to black at once.
TEST_F(BlackScreenTest, LongFrameMidFadeKeepsTheFadeOnTheWallClock) {
    fader->SetBlackScreen([this] { Record("black"); }, {});
    Frame();
    Frame();
    ASSERT_FLOAT_EQ(fader->currentAlpha(), 0.5f);
    const std::string next = Frame(1);
    scene.Frame(0.5);
    EXPECT_FLOAT_EQ(fader->currentAlpha(), 1.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"black@" + next});
}

// From the call to the frame of onSetClear no tap gets through; in that frame the UI already
// sees a clear screen.
TEST_F(BlackScreenTest, BlocksTapsUntilTheFrameThatCallsBackClear) {
    fader->SetBlackScreen({}, [this] { Record("clear"); });
    EXPECT_TRUE(engine::ui::IsPointerOverUi(centre));
    for (int i = 0; i < 7; ++i) {
        QueueTap();
        Frame();
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(engine::ui::IsPointerOverUi(centre));
    const std::string last = Frame(1);
    QueueTap();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"clear@" + last, "click@" + last}));
}

TEST_F(BlackScreenTest, CallDuringFadeBackReplacesCallbacksAndTurnsAroundWhereItIs) {
    fader->SetBlackScreen([this] { Record("first black"); }, [this] { Record("first clear"); });
    for (int i = 0; i < 6; ++i) {
        Frame();  // black at the fourth, half way back at the sixth
    }
    ASSERT_FLOAT_EQ(fader->currentAlpha(), 0.5f);
    fader->SetBlackScreen([this] { Record("second black"); }, {});
    Frame();
    Frame();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "second black@" + Frame(0));  // from 0.5, two quarters
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(calls.size(), 2u);  // the first caller's clear is never called
}

TEST_F(BlackScreenTest, CallDuringFadeToBlackDropsTheFirstCallersBlack) {
    fader->SetBlackScreen([this] { Record("first black"); }, [this] { Record("first clear"); });
    Frame();
    Frame();
    fader->SetBlackScreen({}, [this] { Record("second clear"); });
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].substr(0, 12), "second clear");
}

// The fader is built disabled, so its set-up first runs after the first call: that call must
// still block taps.
TEST_F(BlackScreenTest, FirstCallBeforeTheSetUpStillBlocksTaps) {
    ASSERT_FALSE(fader->enabled());
    fader->SetBlackScreen({}, {});
    QueueTap();
    Frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(fader->myImage->raycastTarget);
}

TEST(BuildBlackScreenTest, WithoutACanvasItBringsItsOwn) {
    UiTestScene scene;
    BlackScreen* fader = BuildBlackScreen(nullptr);
    fader->ForceSetBlackScreen({}, {});
    scene.Frame();
    const auto& items = scene.engine.FindService<engine::UiDrawList>()->items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].min, glm::vec2(0, 0));
    EXPECT_EQ(items[0].max, glm::vec2(1080, 1920));
    EXPECT_EQ(engine::FindObjectOfType<BlackScreen>(), fader);
}

}  // namespace
}  // namespace game
