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

float RandomSource::FloatAtStep(float a, float b, uint32_t step) {
    if (step >= kFloatSteps) {
        return b;  // exactly, where a + (b - a) might round off it
    }
    return a + (b - a) * (static_cast<float>(step) / static_cast<float>(kFloatSteps));
}

float RandomSource::Range(float a, float b) {
    // Both ends are real outcomes, as the sale factors need.
    return FloatAtStep(a, b, std::uniform_int_distribution<uint32_t>(0, kFloatSteps)(generator_));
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
