#include "content/buildings/building_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/background_work.h"
#include "engine/render/renderer.h"

namespace content {

namespace {

constexpr int kNoiseSide = BuildingNoise::kNoiseSize;

// One octave of value noise that repeats after `cellsX` by `cellsY` lattice cells, which span the
// whole texture: its frequency per world unit is cells / kNoisePeriod.
struct Octave {
    int cellsX;
    int cellsY;
    float weight;
};

// How each channel is spread once made: its mean and standard deviation, those of the noise the
// look was first drawn with, so thresholds on it keep their meaning.
constexpr float kMean = 0.5f;
constexpr float kFbmDeviation = 0.114f;
constexpr float kDripDeviation = 0.186f;
constexpr float kBubbleDeviation = 0.137f;

// About 2.7 cells a world unit, then twice and four times as fine.
constexpr Octave kGrow[] = {{22, 22, 0.5f}, {45, 45, 0.3f}, {89, 89, 0.2f}};
// Stains are a little wider than tall.
constexpr Octave kStains[] = {{18, 13, 0.5f}, {36, 26, 0.3f}, {72, 53, 0.2f}};
// Drips: fine across, long upwards.
constexpr Octave kDrips[] = {{88, 7, 1.0f}};
// Bubbles: cells of about a sixth and a fourteenth of a world unit.
constexpr Octave kBubbles[] = {{48, 48, 0.65f}, {112, 112, 0.35f}};

uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Fade(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float Smoothstep(float edge0, float edge1, float x) {
    return Fade(std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f));
}

// The sum of the octaves at every texel, rows from the top.
std::vector<float> Layer(const Octave* octaves, size_t count, uint32_t seed) {
    std::vector<float> out(static_cast<size_t>(kNoiseSide) * kNoiseSide, 0.0f);
    // Per column: the lattice columns on either side (wrapped) and the eased weight between.
    std::vector<int> left(kNoiseSide);
    std::vector<int> right(kNoiseSide);
    std::vector<float> across(kNoiseSide);
    for (size_t o = 0; o < count; ++o) {
        const Octave& octave = octaves[o];
        std::vector<float> lattice(static_cast<size_t>(octave.cellsX) * octave.cellsY);
        for (size_t i = 0; i < lattice.size(); ++i) {
            const uint32_t bits =
                Mix(static_cast<uint32_t>(i) ^ Mix(seed + static_cast<uint32_t>(o)));
            lattice[i] = static_cast<float>(bits >> 8) / static_cast<float>(1u << 24);
        }
        for (int x = 0; x < kNoiseSide; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * static_cast<float>(octave.cellsX) /
                            static_cast<float>(kNoiseSide);
            const int ix = static_cast<int>(u);
            left[x] = ix % octave.cellsX;
            right[x] = (ix + 1) % octave.cellsX;
            across[x] = Fade(u - static_cast<float>(ix));
        }
        for (int y = 0; y < kNoiseSide; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) * static_cast<float>(octave.cellsY) /
                            static_cast<float>(kNoiseSide);
            const int iy = static_cast<int>(v);
            const float up = Fade(v - static_cast<float>(iy));
            const float* below = &lattice[static_cast<size_t>(iy % octave.cellsY) * octave.cellsX];
            const float* above =
                &lattice[static_cast<size_t>((iy + 1) % octave.cellsY) * octave.cellsX];
            float* row = &out[static_cast<size_t>(y) * kNoiseSide];
            for (int x = 0; x < kNoiseSide; ++x) {
                const float b = below[left[x]] + (below[right[x]] - below[left[x]]) * across[x];
                const float t = above[left[x]] + (above[right[x]] - above[left[x]]) * across[x];
                row[x] += octave.weight * (b + (t - b) * up);
            }
        }
    }
    return out;
}

// Moves the layer to the given mean and deviation.
void Spread(std::vector<float>& layer, float deviation) {
    double sum = 0;
    double squares = 0;
    for (float v : layer) {
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(layer.size());
    const double mean = sum / n;
    const double own = std::sqrt(std::max(squares / n - mean * mean, 1e-12));
    const float scale = static_cast<float>(deviation / own);
    for (float& v : layer) {
        v = kMean + (v - static_cast<float>(mean)) * scale;
    }
}

uint8_t Byte(float v) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative once clamped
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

engine::Image MakeBuildingNoise() {
    std::vector<float> grow = Layer(kGrow, std::size(kGrow), 11);
    std::vector<float> stains = Layer(kStains, std::size(kStains), 23);
    std::vector<float> drips = Layer(kDrips, std::size(kDrips), 37);
    std::vector<float> bubbles = Layer(kBubbles, std::size(kBubbles), 41);
    Spread(grow, kFbmDeviation);
    Spread(stains, kFbmDeviation);
    Spread(drips, kDripDeviation);
    Spread(bubbles, kBubbleDeviation);

    engine::Image image;
    image.width = kNoiseSide;
    image.height = kNoiseSide;
    image.rgba.resize(static_cast<size_t>(kNoiseSide) * kNoiseSide * 4);
    for (size_t i = 0; i < grow.size(); ++i) {
        // Stretched over [0, 1], so that thresholds drawn from it reach both ends.
        image.rgba[i * 4 + 0] = Byte((grow[i] - 0.22f) / 0.56f);
        image.rgba[i * 4 + 1] = Byte(stains[i]);
        image.rgba[i * 4 + 2] = Byte(Smoothstep(0.6f, 0.9f, drips[i]));
        image.rgba[i * 4 + 3] = Byte(Smoothstep(0.3f, 0.75f, bubbles[i]));
    }
    return image;
}

namespace {

using NoiseJob = engine::BackgroundJob<std::shared_ptr<engine::Texture>>;

NoiseJob& Noise() {
    static NoiseJob job;
    return job;
}

std::mutex& NoiseMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void StartBuildingNoise() {
    const std::scoped_lock lock(NoiseMutex());
    if (Noise().valid()) {
        return;
    }
    // Only the GPU keeps the texels once they are uploaded; they are made again should they be
    // asked for once more.
    auto noise = engine::Texture::Redrawable(BuildingNoise::kNoiseSize, BuildingNoise::kNoiseSize,
                                             MakeBuildingNoise);
    if (!engine::Engine::Exists() || !engine::Renderer::Get().drawsPixels()) {
        // Nothing draws (headless): the texels are made only if something reads them.
        Noise() = engine::DoWhenAsked([noise = std::move(noise)] { return noise; });
        return;
    }
    // Where there are no threads, made when the first building asks for it.
    Noise() = engine::RunInBackground([noise = std::move(noise)] {
        noise->image();  // made now, on the worker
        return noise;
    });
}

const std::shared_ptr<engine::Texture>& BuildingNoiseTexture() {
    StartBuildingNoise();
    return Noise().Get();
}

}  // namespace content
