#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source the whole game draws from, so that a seed replays a run exactly.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 1) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }

    // a..b-1; a itself when a == b; with a > b, b+1..a.
    int Range(int a, int b);
    // a..b with both ends possible.
    float Range(float a, float b);
    // 0..1 with both ends possible.
    float Value() { return Range(0.0f, 1.0f); }

    // Float draws pick one of kFloatSteps + 1 evenly spaced points from a to b.
    static constexpr uint32_t kFloatSteps = 1u << 24;
    static float FloatAtStep(float a, float b, uint32_t step);

private:
    std::mt19937 generator_;
};

// The running engine's shared random source.
struct Random {
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float value();
    static void InitState(uint32_t seed);
};

}  // namespace engine
