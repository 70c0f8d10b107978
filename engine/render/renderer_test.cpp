#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// A back end that draws nothing but says it does, with a GPU timer whose figures the test sets:
// a timing started is read back `latency` frames later as `gpuSeconds` (nothing when `lost`).
class TimedRenderer : public Renderer {
public:
    bool timer = true;
    int latency = 2;
    double gpuSeconds = 0.030;
    bool lost = false;

    int draws = 0;
    int waits = 0;
    int started = 0;
    int startedWhilePending = 0;

    bool drawsPixels() const override { return true; }
    FrameStats lastFrameStats() const override { return {}; }

protected:
    void Draw(const FrameDescription& /*frame*/) override {
        ++draws;
        if (pendingFor_ > 0) {
            --pendingFor_;
        }
    }
    bool DrawOffscreen(const FrameDescription& /*frame*/) override { return false; }
    std::optional<Image> Capture(const FrameDescription& /*frame*/,
                                 std::string& /*error*/) override {
        return std::nullopt;
    }
    void FinishDrawing() override { ++waits; }
    bool HasGpuTimer() const override { return timer; }
    bool StartGpuTimer() override {
        if (pending_) {
            ++startedWhilePending;
            return false;
        }
        ++started;
        return true;
    }
    void StopGpuTimer() override {
        pending_ = true;
        pendingFor_ = latency;
    }
    std::optional<double> TakeGpuTime() override {
        if (!pending_ || pendingFor_ > 0) {
            return std::nullopt;
        }
        pending_ = false;
        return lost ? std::nullopt : std::optional<double>(gpuSeconds);
    }

private:
    bool pending_ = false;
    int pendingFor_ = 0;
};

class RendererTimingTest : public testing::EngineTest {
protected:
    RendererTimingTest() {
        renderer = std::make_shared<TimedRenderer>();
        Renderer::Install(engine, renderer);
        renderer->SetResolutionScale(0);  // adaptive
    }
    std::shared_ptr<TimedRenderer> renderer;
};

// With a timer on the GPU, nothing waits for the drawing: one frame in four is timed, never
// while the last timing is still out, and slow frames bring the scale down.
TEST_F(RendererTimingTest, AGpuTimerTimesWithoutWaiting) {
    Frames(400);
    EXPECT_EQ(renderer->draws, 400);
    EXPECT_EQ(renderer->waits, 0);
    EXPECT_NEAR(renderer->started, 100, 1);
    EXPECT_LT(renderer->resolutionScale(), 1.0f);
}

TEST_F(RendererTimingTest, ATimingTooSlowToReturnIsNotStartedAgain) {
    renderer->latency = 6;  // longer than the four frames between timings
    Frames(400);
    EXPECT_GT(renderer->startedWhilePending, 0);
    EXPECT_EQ(renderer->waits, 0);
    EXPECT_LT(renderer->resolutionScale(), 1.0f);
}

// Lost timings (the GPU's clock jumped) move nothing; fast frames keep the full size.
TEST_F(RendererTimingTest, LostOrFastTimingsKeepTheScale) {
    for (const bool lost : {true, false}) {
        renderer->lost = lost;
        renderer->gpuSeconds = lost ? 0.030 : 0.002;
        Frames(400);
        EXPECT_FLOAT_EQ(renderer->resolutionScale(), 1.0f) << lost;
    }
}

// Without one, the drawing of one frame in four is waited for and timed on the CPU's clock.
TEST_F(RendererTimingTest, WithoutAGpuTimerOneFrameInFourIsWaitedFor) {
    renderer->timer = false;
    Frames(400);
    EXPECT_EQ(renderer->draws, 400);
    EXPECT_EQ(renderer->waits, 100);
    EXPECT_EQ(renderer->started, 0);
}

// A platform that says how long its swaps take times every frame that way: nothing is waited
// for, and slow frames bring the scale down while fast ones keep the full size.
TEST_F(RendererTimingTest, WithoutAGpuTimerTheSwapsTimeTheFrames) {
    renderer->timer = false;
    for (const double seconds : {0.004, 0.030}) {
        renderer->SetResolutionScale(0);
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            renderer->FramePresented(seconds);
        }
        EXPECT_EQ(renderer->waits, 0) << seconds;
        EXPECT_EQ(renderer->resolutionScale() < 1.0f, seconds > 0.02) << seconds;
    }
    // With a GPU timer, the GPU's own figure rules: the swaps' fast frames do not hold it up.
    renderer->timer = true;
    renderer->SetResolutionScale(0);
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        renderer->FramePresented(0.004);
    }
    EXPECT_LT(renderer->resolutionScale(), 1.0f);
}

// A fixed scale is never timed.
TEST_F(RendererTimingTest, AFixedScaleIsNotTimed) {
    renderer->SetResolutionScale(0.75f);
    Frames(100);
    EXPECT_EQ(renderer->started, 0);
    EXPECT_EQ(renderer->waits, 0);
    EXPECT_FLOAT_EQ(renderer->resolutionScale(), 0.75f);
}

}  // namespace
}  // namespace engine
