#include "engine/core/random.h"

#include "engine/core/engine.h"

namespace engine {

int RandomSource::Range(int a, int b) {
    if (a == b) {
        return a;
    }
    if (a < b) {
        return std::uniform_int_distribution<int>(a, b - 1)(generator_);
    }
    return std::uniform_int_distribution<int>(b + 1, a)(generator_);
}

float RandomSource::Range(float a, float b) {
    // Draw one of 2^24 + 1 evenly spaced steps so that both ends are real outcomes.
    constexpr uint32_t kSteps = 1u << 24;
    const uint32_t step = std::uniform_int_distribution<uint32_t>(0, kSteps)(generator_);
    if (step == kSteps) {
        return b;
    }
    return a + (b - a) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

int Random::Range(int a, int b) {
    return Engine::Get().random.Range(a, b);
}
float Random::Range(float a, float b) {
    return Engine::Get().random.Range(a, b);
}
float Random::value() {
    return Engine::Get().random.Value();
}
void Random::InitState(uint32_t seed) {
    Engine::Get().random.Seed(seed);
}

}  // namespace engine
