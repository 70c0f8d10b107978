/*
 * Runs tweens frame by frame on the engine fixture, recording each reported value and counting
 * completions, then checks timing, end values and lifetime. The curve function is tested directly,
 * without an engine.
 */
#include "packages/tween/value_tween.h"

#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace tween {
namespace {

class ValueTweenTest : public engine::testing::EngineTest {
protected:
    engine::GameObject* host = engine::GameObject::Create("Building");
    std::vector<float> steps;
    int completions = 0;

    ValueTweenSettings Settings(float from, float to, float duration) {
        ValueTweenSettings s;
        s.from = from;
        s.to = to;
        s.duration = duration;
        // The callbacks write into the fixture, so it must outlive the tweens.
        s.onUpdate = [this](float v) { steps.push_back(v); };
        s.onComplete = [this] { ++completions; };
        return s;
    }
};

// Frames last 1/60 s, so 30 of them make the half second. The tenth step is a third of the way in
// time, where the curve has covered about 0.9 of the distance.
TEST_F(ValueTweenTest, EasesOutFromTheStartToExactlyTheEndInItsDuration) {
    ValueTo(host, Settings(0.6f, 1.0f, 0.5f));
    Frames(29);  // 0.483 s
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(steps.size(), 29u);
    EXPECT_GT(steps.front(), 0.6f);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    // Ease-out: most of the way is covered early.
    EXPECT_GT(steps[9], 0.6f + 0.4f * 0.75f);
    Frames(1);  // 0.5 s
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(steps.back(), 1.0f);
    // Extra frames show that neither callback fires again.
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(steps.size(), 30u);
    EXPECT_EQ(host->GetComponent<ValueTween>(), nullptr);  // gone once done
}

TEST_F(ValueTweenTest, DiesWithItsObjectWithoutCompleting) {
    ValueTo(host, Settings(0, 1, 0.5f));
    Frames(5);
    engine::Destroy(host);
    Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(steps.size(), 5u);
}

TEST_F(ValueTweenTest, FollowsGameTimeUnlessToldOtherwise) {
    ValueTo(host, Settings(0, 1, 0.1f));
    ValueTweenSettings real = Settings(0, 1, 0.1f);
    real.ignoreTimeScale = true;
    // Adding 10 tells the two tweens apart: 10 means only the real-time one finished, 11 would
    // mean both.
    real.onComplete = [this] { completions += 10; };
    ValueTo(engine::GameObject::Create("Fader"), real);
    // Game time stands still while unscaled time runs on, well past 0.1 s.
    engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(completions, 10);
}

TEST(EaseTest, CurvesMeetTheirEnds) {
    for (Easing e :
         {Easing::EaseOutExpo, Easing::Linear, Easing::EaseInOutSine, Easing::EaseOutBack}) {
        EXPECT_FLOAT_EQ(Ease(e, 2, 5, 0), 2);
        // Exact, since `to` itself is returned; the start goes through the curve's arithmetic and
        // may round.
        EXPECT_EQ(Ease(e, 2, 5, 1), 5);
        // Progress past the end, as after a long frame, is clamped.
        EXPECT_EQ(Ease(e, 2, 5, 1.5f), 5);
    }
    EXPECT_FLOAT_EQ(Ease(Easing::Linear, 2, 5, 0.5f), 3.5f);
    // 1 - 2^-5 of the way at half time.
    EXPECT_NEAR(Ease(Easing::EaseOutExpo, 0, 1, 0.5f), 1 - 1.0f / 32, 1e-4f);
}

}  // namespace
}  // namespace tween
