/*
 * Checks the standard clips by sampling them directly, and the animator's timing by running whole
 * frames of a UI test scene. The fixture puts an animator with a simple linear clip on a 400 by
 * 400 panel, and the tests compare the animator's state with the rectangles that were drawn or
 * laid out. Frame counts matter throughout: the first frame after Play shows time 0, so n frames
 * move the state on by n - 1 steps.
 */
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/support/ui_test_scene.h"

namespace engine::ui {
namespace {

using testing::UiTestScene;

// HasState only searches the animator's own clips, so no scene or engine is needed here.
TEST(AnimatorTest, EveryStateTheGameUsesIsThereAndQuick) {
    Animator animator;
    for (const char* state : {"OpenAnimation", "CloseAnimation", "UIAppear", "ZoomOut", "Appear",
                              "Hide", "Shake", "ToRight", "FromRight", "ToLeft", "FromLeft"}) {
        EXPECT_TRUE(animator.HasState(state)) << state;
    }
    for (const AnimationClip& clip : StandardClips()) {
        EXPECT_GE(clip.duration, 0.2f) << clip.name;
        EXPECT_LE(clip.duration, 0.5f) << clip.name;
    }
}

TEST(AnimatorTest, StandardStatesStartAndEndWhereTheirNamesSay) {
    struct Case {
        const char* state;
        glm::vec2 startScale, endScale;
        glm::vec2 startOffset, endOffset;
        float endAlpha;
    };
    const Case cases[] = {
        {"UIAppear", {0, 0}, {1, 1}, {0, 0}, {0, 0}, 1},
        {"ZoomOut", {1, 1}, {0, 0}, {0, 0}, {0, 0}, 0},
        {"ToRight", {1, 1}, {1, 1}, {0, 0}, {1080, 0}, 1},
        {"FromLeft", {1, 1}, {1, 1}, {-1080, 0}, {0, 0}, 1},
        {"Shake", {1, 1}, {1, 1}, {0, 0}, {0, 0}, 1},
        {"Hide", {1, 1}, {1, 1}, {0, 0}, {0, -200}, 0},
    };
    const std::vector<AnimationClip> clips = StandardClips();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const auto clip = std::find_if(clips.begin(), clips.end(),
                                       [&](const AnimationClip& k) { return k.name == c.state; });
        // Must be an ASSERT: it leaves the test before a missing clip's end iterator is
        // dereferenced.
        ASSERT_NE(clip, clips.end());
        const UiPose start = clip->Sample(0);
        const UiPose end = clip->Sample(clip->duration);
        // Exact comparison works because at both ends Sample returns the stored key value without
        // interpolating.
        EXPECT_EQ(start.scale, c.startScale);
        EXPECT_EQ(end.scale, c.endScale);
        EXPECT_EQ(start.offset, c.startOffset);
        EXPECT_EQ(end.offset, c.endOffset);
        EXPECT_FLOAT_EQ(end.color.a, c.endAlpha);
    }
}

class AnimatorTimingTest : public ::testing::Test {
protected:
    // Both tracks are linear over 0.5 s, so expected values are easy to derive: at 0.2 s the share
    // is 0.4, giving scale 1.4 and alpha 0.4.
    AnimatorTimingTest() {
        panel = scene.ImageBox("Panel", nullptr, {0.5f, 0.5f}, {400, 400});
        animator = panel->gameObject()->AddComponent<Animator>();
        AnimationClip grow{"Grow", 0.5f, false, {}};
        grow.tracks.push_back(
            {AnimationTrack::Property::Scale, {{0, {1, 1, 1, 1}}, {0.5f, {2, 2, 1, 1}}}});
        grow.tracks.push_back(
            {AnimationTrack::Property::Alpha, {{0, {0, 0, 0, 0}}, {0.5f, {1, 0, 0, 0}}}});
        animator->AddState(grow);
        scene.Frame();
    }
    // Takes the panel to be the first item drawn. With an empty list, at() throws, so call this
    // only while the panel is visible.
    float DrawnWidth() const {
        return scene.engine.FindService<UiDrawList>()->items.at(0).max.x -
               scene.engine.FindService<UiDrawList>()->items.at(0).min.x;
    }

    UiTestScene scene;
    Image* panel = nullptr;
    Animator* animator = nullptr;
};

// Frames of 0.1 s: the start pose is drawn in the frame of Play, the end pose five frames later,
// and the clip then holds it.
TEST_F(AnimatorTimingTest, StateRunsItsLengthInGameTimeAndHolds) {
    animator->Play("Grow");
    EXPECT_TRUE(animator->isPlaying());
    scene.Frame(0.1);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    EXPECT_TRUE(scene.engine.FindService<UiDrawList>()->items.empty());  // alpha 0 at the start
    scene.Frame(0.1);
    scene.Frame(0.1);
    // Three frames have run since Play, but the first added no time, which leaves two steps of 0.1
    // s.
    EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-5);
    EXPECT_NEAR(DrawnWidth(), 400 * 1.4f, 1e-2);
    EXPECT_NEAR(animator->pose().color.a, 0.4f, 1e-5);
    scene.Frame(0.1);
    scene.Frame(0.1);
    EXPECT_TRUE(animator->isPlaying());
    // The fifth step that counts reaches the 0.5 s length, where Advance clears the playing flag.
    scene.Frame(0.1);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_NEAR(DrawnWidth(), 800, 1e-2);
    // Advance now returns early, so the final pose, twice the 400 width, stays as it was.
    scene.Frames(3);
    EXPECT_NEAR(DrawnWidth(), 800, 1e-2);
}

// A tap handler runs inside the UI phase, after the animators have moved on: its state still
// shows its start in that frame and moves on from the next.
TEST_F(AnimatorTimingTest, StateStartedByATapShowsItsStartInThatFrame) {
    panel->gameObject()->AddComponent<Button>()->onClick.AddListener(
        [this] { animator->Play("Grow"); });
    // Press and release are both queued before one frame, so the whole tap is handled in it. The x
    // of 540 is midway between the panel's edges at 340 and 740.
    scene.engine.input.PushPrimaryDown({540, 960});
    scene.engine.input.PushPrimaryUp({540, 960});
    scene.Frame(0.1);
    EXPECT_EQ(animator->currentState(), "Grow");
    EXPECT_TRUE(scene.engine.FindService<UiDrawList>()->items.empty());  // alpha 0
    scene.Frame(0.1);
    EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-5);
}

TEST_F(AnimatorTimingTest, StopsWithTimeScaleZeroUnlessOnRealTime) {
    scene.engine.time.timeScale = 0;
    animator->Play("Grow");
    scene.Frames(10);
    EXPECT_EQ(animator->stateTime(), 0);
    // Advance reads the flag in each phase, so the change applies to the state already under way.
    // The frames above used up the one that adds no time, so the full 0.25 s counts.
    animator->useUnscaledTime = true;
    scene.Frame(0.25);
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-5);
}

// Held still, the standard states keep their fades but neither zoom nor move; a slide fades out
// over the distance it would have gone.
TEST_F(AnimatorTimingTest, HeldStillStatesFadeWithoutZoomingOrMoving) {
    scene.engine.Service<AnimatorMotion>().still = true;
    struct Case {
        const char* state;
        float at;
        float alpha;  // < 0: between 0 and 1 exclusive
    };
    // The slides have no alpha track, so their fade comes from the offset alone: ToRight ends 1080
    // units away, well past the 400 where alpha reaches 0, and FromLeft ends at offset 0 with full
    // alpha.
    const Case cases[] = {
        {"UIAppear", 0.1f, -1}, {"UIAppear", 0.3f, 1}, {"ZoomOut", 0.25f, 0},
        {"Appear", 0.1f, -1},   {"ToRight", 0.3f, 0},  {"FromLeft", 0.35f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " at " << c.at);
        animator->Play(c.state);
        // A frame of no length takes the place of the one that adds no time, so every step in the
        // loop below counts.
        scene.Frame(0.0);
        // The small margin stops rounding in the summed t from adding a step: 0.1 s takes two
        // steps, 0.35 s takes seven.
        for (float t = 0; t < c.at - 1e-4f; t += 0.05f) {
            scene.Frame(0.05);
        }
        EXPECT_EQ(animator->pose().scale, glm::vec2(1));
        EXPECT_EQ(animator->pose().offset, glm::vec2(0));
        if (c.alpha < 0) {
            EXPECT_GT(animator->pose().color.a, 0.0f);
            EXPECT_LT(animator->pose().color.a, 1.0f);
        } else {
            EXPECT_NEAR(animator->pose().color.a, c.alpha, 1e-4);
        }
    }
    scene.engine.Service<AnimatorMotion>().still = false;
    animator->Play("UIAppear");
    scene.Frame(0.0);
    scene.Frame(0.1);
    // With motion allowed again the zoom is back. A third of the way through, BackOut has not yet
    // passed its target, so the scale is still below 1.
    EXPECT_LT(animator->pose().scale.x, 1.0f);
}

TEST_F(AnimatorTimingTest, PlayAgainRestartsAndStopReturnsToRest) {
    animator->Play("Grow");
    scene.Frames(3);
    // Restarted partway through the clip; the next frame shows time 0 again instead of carrying
    // on.
    animator->Play("Grow");
    scene.Frame();
    EXPECT_EQ(animator->stateTime(), 0);
    scene.Frames(3);
    animator->StopPlayback();
    scene.Frame();
    EXPECT_NEAR(DrawnWidth(), 400, 1e-3);
    EXPECT_EQ(animator->currentState(), "");
}

TEST_F(AnimatorTimingTest, PoseMovesChildrenAndTheHitArea) {
    RectTransform* child = scene.Box("Child", panel->transform(), {1, 1}, {100, 100});
    animator->Play("ToRight");
    scene.Frames(40);
    // At rest the panel spans 340 to 740 and the child's right edge is at 740. Forty frames
    // outlast the 0.3 s slide, so both have moved by the full 1080.
    EXPECT_NEAR(panel->rectTransform()->screenMin().x, 340 + 1080, 1e-2);
    EXPECT_NEAR(child->screenMax().x, 740 + 1080, 1e-2);
}

// A backdrop behind a window: it fades with the state but keeps its size and place, while the
// window on it grows and moves.
TEST_F(AnimatorTimingTest, PosingChildrenOnlyLeavesTheObjectsOwnRectAtRest) {
    RectTransform* child = scene.Box("Child", panel->transform(), {0.5f, 0.5f}, {100, 100});
    animator->posesChildrenOnly = true;
    animator->Play("Grow");
    for (int i = 0; i < 3; ++i) {
        scene.Frame(0.1);  // 0.2 s in after the third: scale 1.4, alpha 0.4
    }
    EXPECT_NEAR(DrawnWidth(), 400, 1e-2);
    EXPECT_NEAR(panel->rectTransform()->screenMax().x - panel->rectTransform()->screenMin().x, 400,
                1e-2);
    EXPECT_NEAR(scene.engine.FindService<UiDrawList>()->items.at(0).color.a, 0.4f, 1e-3);
    // The child takes the whole pose: 100 units wide at scale 1.4 gives 140, while the panel's own
    // width stays 400.
    EXPECT_NEAR(child->screenMax().x - child->screenMin().x, 140, 1e-2);
    animator->StopPlayback();
    animator->Play("Hide");  // fades out entirely
    scene.Frames(40);
    // At alpha 0 the panel's own rectangle collapses to a point, which is how it stops covering
    // anything.
    EXPECT_EQ(panel->rectTransform()->screenMax(), panel->rectTransform()->screenMin());
}

TEST_F(AnimatorTimingTest, UnknownStateWarnsAndChangesNothing) {
    int warnings = 0;
    scene.engine.log.Subscribe(
        [&](const LogEntry& entry) { warnings += entry.type == LogType::Warning ? 1 : 0; });
    animator->Play("Grow");
    // Play returns before it touches any state when the name is not found, so Grow remains the
    // current one.
    animator->Play("NoSuchState");
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(animator->currentState(), "Grow");
}

}  // namespace
}  // namespace engine::ui
