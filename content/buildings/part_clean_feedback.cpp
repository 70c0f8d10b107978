#include "content/buildings/part_clean_feedback.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "game/audio/device_vibration_manager.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paintable_surface.h"

namespace content {

namespace {

using State = game::BuildingModel::BuildingCleaningState;

constexpr int kDingRate = 22050;
// The dings climb a major pentatonic scale from C6, one step a part.
constexpr std::array<float, 10> kDingSteps{0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
constexpr float kDingBase = 1046.5f;
constexpr float kDingSeconds = 0.35f;
constexpr float kDingVolume = 0.45f;
// The stars on a part: how many, how long each shines, how far in front of the part they float.
constexpr int kTwinklesPerPart = 5;
constexpr float kTwinkleLife = 0.45f;
constexpr float kTwinkleSpread = 0.5f;
constexpr float kTwinkleLift = 0.12f;

// A short bell: a sine with a quiet octave above, struck and dying away.
std::vector<float> DingSamples(float frequency) {
    std::vector<float> samples(static_cast<size_t>(kDingRate * kDingSeconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kDingRate;
        const float w = glm::two_pi<float>() * frequency * t;
        const float envelope = std::min(1.0f, t * 600) * std::exp(-t * 11);
        samples[i] = 0.5f * envelope * (std::sin(w) + 0.25f * std::sin(2 * w));
    }
    return samples;
}

// The ding of the `step`th part of a phase (from 0), made on first use and kept.
const std::shared_ptr<engine::AudioClip>& DingClip(int step) {
    static std::array<std::shared_ptr<engine::AudioClip>, kDingSteps.size()> clips;
    const size_t k = std::min(static_cast<size_t>(std::max(step, 0)), clips.size() - 1);
    if (!clips[k]) {
        const float frequency = kDingBase * std::exp2(kDingSteps[k] / 12.0f);
        clips[k] =
            engine::AudioClip::FromSamples("part-clean", DingSamples(frequency), 1, kDingRate);
    }
    return clips[k];
}

// A four-pointed star, white on transparent.
std::shared_ptr<engine::Texture> TwinkleTexture() {
    static const std::shared_ptr<engine::Texture> texture = [] {
        constexpr int kSide = 32;
        engine::Image image;
        image.width = image.height = kSide;
        image.rgba.resize(static_cast<size_t>(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
                const float v = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
                const float core = std::exp(-(u * u + v * v) * 16);
                const float rays = std::exp(-std::abs(u) * 20) * std::max(0.0f, 1 - std::abs(v)) +
                                   std::exp(-std::abs(v) * 20) * std::max(0.0f, 1 - std::abs(u));
                const float a = std::clamp(core + rays, 0.0f, 1.0f);
                uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * kSide + x) * 4];
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = static_cast<uint8_t>(std::lround(a * 255));
            }
        }
        return std::make_shared<engine::Texture>(std::move(image));
    }();
    return texture;
}

paint::Channel PhaseChannel(int channel) {
    return channel == 0 ? paint::Channel::Red : paint::Channel::Green;
}

}  // namespace

void PartCleanFeedback::Awake() {
    model_ = GetComponent<game::BuildingModel>();
    control_ = GetComponent<game::BuildingControl>();
    surface_ = GetComponent<paint::PaintableSurface>();
    // On objects of their own, so that nothing looking for the building's first source or
    // emitter finds these.
    engine::GameObject* ding = engine::GameObject::Create("Part Ding", transform());
    source_ = ding->AddComponent<engine::AudioSource>();
    source_->playOnAwake = false;
    source_->SetVolume(kDingVolume);
    engine::GameObject* stars = engine::GameObject::Create("Part Stars", transform());
    stars_ = stars->AddComponent<engine::ParticleEmitter>();
    stars_->emitting = false;  // its particles are set from here, every frame
    stars_->emissionRate = 0;
    stars_->maxParticles = 200;
    // Drawn over, not added: gold stars show on white foam as well as on grime.
    stars_->blend = engine::BlendMode::Transparent;
    stars_->texture = TwinkleTexture();
    stars_->layer = 2;
}

float PartCleanFeedback::Share(const Part& part, int channel) const {
    return surface_ ? surface_->RegionShare(part.region, PhaseChannel(channel)) : 0.0f;
}

void PartCleanFeedback::Update() {
    if (!model_ || !control_ || !surface_) {
        return;
    }
    rung_.resize(parts.size(), false);
    const int wanted = static_cast<int>(model_->buildingCleaningState);  // Dirty 0, Foam 1, Clear 2
    while (phase_ < wanted) {
        FinishPhase();
    }
    if (phase_ < 2) {
        RingPassed();
    }
    const float now = engine::Time::time();
    if (!run_.empty() && now >= nextInRun_) {
        Ring(run_.front().part, run_.front().step);
        run_.pop_front();
        nextInRun_ = now + kRunGap;
    }
    ShowTwinkles();
}

// The phase is over: the parts that have not rung yet ring one after another, most painted first.
void PartCleanFeedback::FinishPhase() {
    std::vector<size_t> rest;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!rung_[i]) {
            rest.push_back(i);
        }
    }
    std::stable_sort(rest.begin(), rest.end(), [this](size_t a, size_t b) {
        return Share(parts[a], phase_) > Share(parts[b], phase_);
    });
    for (size_t i : rest) {
        run_.push_back({i, rungInPhase_++});
    }
    // The next phase climbs from the bottom again.
    ++phase_;
    rungInPhase_ = 0;
    std::fill(rung_.begin(), rung_.end(), false);
}

// The parts past the threshold now ring at once, most painted first.
void PartCleanFeedback::RingPassed() {
    std::vector<size_t> passed;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!rung_[i] && Share(parts[i], phase_) * 100 > control_->ptintPercent) {
            passed.push_back(i);
        }
    }
    std::stable_sort(passed.begin(), passed.end(), [this](size_t a, size_t b) {
        return Share(parts[a], phase_) > Share(parts[b], phase_);
    });
    for (size_t i : passed) {
        rung_[i] = true;
        Ring(i, rungInPhase_++);
    }
}

void PartCleanFeedback::Ring(size_t part, int step) {
    if (source_ && source_->isActiveAndEnabled()) {
        // With audio off the engine's sound switch starts nothing, and nothing is noted.
        source_->PlayOneShot(DingClip(step), 1, {{"part", parts[part].name}});
    }
    game::DeviceVibrationManager::Vibrate();
    for (int k = 0; k < kTwinklesPerPart; ++k) {
        Twinkle t;
        t.position = parts[part].centre + glm::vec3(random_.Range(-kTwinkleSpread, kTwinkleSpread),
                                                    random_.Range(-kTwinkleSpread, kTwinkleSpread),
                                                    -kTwinkleLift);
        t.delay = static_cast<float>(k) * 0.06f;
        t.size = random_.Range(0.6f, 0.9f);
        twinkles_.push_back(t);
    }
}

void PartCleanFeedback::ShowTwinkles() {
    if (!stars_) {
        return;
    }
    if (twinkles_.empty() && stars_->particleCount() == 0) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    std::vector<engine::Particle> dots;
    const glm::mat4 toWorld = transform()->localToWorldMatrix();
    for (Twinkle& t : twinkles_) {
        t.age += dt;
        const float s = (t.age - t.delay) / kTwinkleLife;
        if (s <= 0 || s >= 1) {
            continue;
        }
        const float flare = std::sin(glm::pi<float>() * s);
        engine::Particle p;
        p.position = glm::vec3(toWorld * glm::vec4(t.position, 1));
        p.size = t.size * flare;
        p.color = {1, 0.82f, 0.25f, flare};
        p.remainingLifetime = 1;
        dots.push_back(p);
    }
    std::erase_if(twinkles_, [](const Twinkle& t) { return t.age - t.delay >= kTwinkleLife; });
    stars_->SetParticles(dots);
}

}  // namespace content
