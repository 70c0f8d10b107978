#include "content/finish_sounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace content {

namespace {

constexpr int kRate = 22050;

// A bubble's pop: a short sine that drops in pitch, with a quick decay.
std::vector<float> Pop() {
    std::vector<float> samples(kRate / 8);
    float phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float frequency = 900 * std::exp(-t * 22) + 180;
        phase += glm::two_pi<float>() * frequency / kRate;
        const float envelope = std::min(1.0f, t * 800) * std::exp(-t * 38);
        samples[i] = 0.7f * envelope * std::sin(phase);
    }
    return samples;
}

// A bright rising chime: three bell-like notes of a major chord, each with a soft overtone.
std::vector<float> Chime() {
    const float notes[] = {784.0f, 987.8f, 1318.5f};  // G5, B5, E6
    const float spacing = 0.09f;
    std::vector<float> samples(static_cast<size_t>(kRate * 0.9f));
    for (int n = 0; n < 3; ++n) {
        const float start = spacing * static_cast<float>(n);
        for (size_t i = 0; i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / kRate - start;
            if (t < 0) {
                continue;
            }
            const float w = glm::two_pi<float>() * notes[n] * t;
            const float envelope = std::min(1.0f, t * 400) * std::exp(-t * 5.5f);
            samples[i] += 0.22f * envelope * (std::sin(w) + 0.3f * std::sin(2.01f * w));
        }
    }
    return samples;
}

}  // namespace

void PlayFinishSound(const std::string& name) {
    auto* sounds = engine::FindObjectOfType<FinishSounds>();
    if (!sounds || !sounds->source) {
        return;
    }
    auto& clip = sounds->clips[name];
    if (!clip) {
        clip = engine::AudioClip::FromSamples(name, name == "pop" ? Pop() : Chime(), 1, kRate);
    }
    // With audio off the engine's sound switch starts nothing, and nothing is noted.
    sounds->source->PlayOneShot(clip);  // noted among the outside calls by its clip's name
}

void FinishSounds::Awake() {
    source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(0.6f);
}

}  // namespace content
