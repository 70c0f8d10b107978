/*
 * Turns a clip and a moment into a UiPose, and builds the standard clips. Sample settles the time,
 * reads each track that has keys at that time, and folds the values into one pose that begins at
 * rest. Every keyframe value travels as a vec4, so the builder helpers and Apply must agree on
 * which components a property uses.
 */
#include "engine/ui/animation_clip.h"

#include <algorithm>
#include <cmath>

#include <tweeny/easing.h>

namespace engine::ui {

namespace {
// Reshapes a share of the way from 0 to 1: QuadIn turns 0.5 into 0.25. The Back curves leave that
// range in between, which is where the overshoot comes from.
float Eased(Ease ease, float t) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return E::quadraticInEasing::run(t, 0.0f, 1.0f);
        case Ease::QuadOut:
            return E::quadraticOutEasing::run(t, 0.0f, 1.0f);
        case Ease::SineInOut:
            return E::sinusoidalInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::BackIn:
            return E::backInEasing::run(t, 0.0f, 1.0f);
        case Ease::BackOut:
            return E::backOutEasing::run(t, 0.0f, 1.0f);
    }
    return t;
}

// Needs at least one key, since front and back of an empty vector are undefined; Sample skips
// tracks without keys.
glm::vec4 SampleTrack(const AnimationTrack& track, float t) {
    const std::vector<Keyframe>& keys = track.keys;
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& from = keys[i - 1];
        const Keyframe& to = keys[i];
        // Keys are in time order, so the first one later than t closes the segment. Of two keys at
        // the same time, the later in the list takes over at that moment, which makes a jump.
        if (t < to.time) {
            const float span = to.time - from.time;
            const float share = span > 0 ? (t - from.time) / span : 1.0f;
            // In CloseAnimation's alpha track, 0.15 s lies halfway from 0.05 to 0.25; QuadIn makes
            // that 0.25, so alpha is 1 - 0.25 = 0.75.
            return from.value + (to.value - from.value) * Eased(to.ease, share);
        }
    }
    return keys.back().value;
}

// Scale and position replace what the pose held, so the last such track wins; alpha and colour
// multiply, so both kinds of track combine in either order.
void Apply(AnimationTrack::Property property, glm::vec4 value, UiPose& pose) {
    switch (property) {
        case AnimationTrack::Property::Scale:
            pose.scale = glm::vec2(value);
            return;
        case AnimationTrack::Property::Position:
            pose.offset = glm::vec2(value);
            return;
        case AnimationTrack::Property::Alpha:
            pose.color.a *= value.x;
            return;
        case AnimationTrack::Property::Color:
            pose.color *= value;
            return;
    }
}

using Property = AnimationTrack::Property;

AnimationTrack Track(Property property, std::vector<Keyframe> keys) {
    return AnimationTrack{property, std::move(keys)};
}
glm::vec4 Uniform(float scale) {
    return glm::vec4(scale, scale, 1, 1);
}
glm::vec4 Shift(float x, float y) {
    return glm::vec4(x, y, 0, 0);
}
glm::vec4 Alpha(float alpha) {
    return glm::vec4(alpha, 0, 0, 0);
}

// Slides by one reference width, the distance that takes a full-width panel out of view.
constexpr float kSlide = 1080;
// How far the options panel rises and sinks.
constexpr float kRise = 200;

// The last key sits exactly at the clip's duration, so the slide is complete when playback ends.
AnimationClip Slide(std::string name, float from, float to, bool arriving) {
    const float duration = arriving ? 0.35f : 0.3f;
    return {std::move(name),
            duration,
            false,
            {Track(Property::Position,
                   {{0, Shift(from, 0)},
                    {duration, Shift(to, 0), arriving ? Ease::BackOut : Ease::QuadIn}})}};
}
}  // namespace

UiPose AnimationClip::Sample(float seconds) const {
    float t = std::max(0.0f, seconds);
    // The duration check keeps fmod from dividing by zero, which would give NaN. A looping 0.5 s
    // clip sampled at 1.2 s reads its tracks at 0.2 s.
    if (loop && duration > 0) {
        t = std::fmod(t, duration);
    }
    UiPose pose;
    for (const AnimationTrack& track : tracks) {
        if (!track.keys.empty()) {
            Apply(track.property, SampleTrack(track, t), pose);
        }
    }
    return pose;
}

std::vector<AnimationClip> StandardClips() {
    std::vector<AnimationClip> clips;
    clips.push_back(
        {"OpenAnimation",
         0.3f,
         false,
         {Track(Property::Scale, {{0, Uniform(0.6f)}, {0.3f, Uniform(1), Ease::BackOut}}),
          Track(Property::Alpha, {{0, Alpha(0)}, {0.15f, Alpha(1), Ease::QuadOut}})}});
    clips.push_back(
        {"CloseAnimation",
         0.25f,
         false,
         {Track(Property::Scale, {{0, Uniform(1)}, {0.25f, Uniform(0.6f), Ease::QuadIn}}),
          Track(Property::Alpha, {{0.05f, Alpha(1)}, {0.25f, Alpha(0), Ease::QuadIn}})}});
    clips.push_back({"UIAppear",
                     0.3f,
                     false,
                     {Track(Property::Scale, {{0, Uniform(0)}, {0.3f, Uniform(1), Ease::BackOut}}),
                      Track(Property::Alpha, {{0, Alpha(0)}, {0.15f, Alpha(1), Ease::QuadOut}})}});
    // BackIn dips below 0 first, so the dialog swells slightly past full size before it shrinks.
    clips.push_back(
        {"ZoomOut",
         0.25f,
         false,
         {Track(Property::Scale, {{0, Uniform(1)}, {0.25f, Uniform(0), Ease::BackIn}}),
          Track(Property::Alpha, {{0.1f, Alpha(1)}, {0.25f, Alpha(0), Ease::QuadIn}})}});
    clips.push_back(
        {"Appear",
         0.3f,
         false,
         {Track(Property::Position, {{0, Shift(0, -kRise)}, {0.3f, Shift(0, 0), Ease::BackOut}}),
          Track(Property::Alpha, {{0, Alpha(0)}, {0.2f, Alpha(1), Ease::QuadOut}})}});
    clips.push_back(
        {"Hide",
         0.25f,
         false,
         {Track(Property::Position, {{0, Shift(0, 0)}, {0.25f, Shift(0, -kRise), Ease::QuadIn}}),
          Track(Property::Alpha, {{0, Alpha(1)}, {0.25f, Alpha(0), Ease::QuadIn}})}});
    // The swings weaken from 24 to 16 to 6 units, and the last key is zero so that the held pose
    // is rest.
    clips.push_back({"Shake",
                     0.4f,
                     false,
                     {Track(Property::Position, {{0, Shift(0, 0)},
                                                 {0.05f, Shift(24, 0), Ease::SineInOut},
                                                 {0.12f, Shift(-24, 0), Ease::SineInOut},
                                                 {0.19f, Shift(16, 0), Ease::SineInOut},
                                                 {0.26f, Shift(-16, 0), Ease::SineInOut},
                                                 {0.33f, Shift(6, 0), Ease::SineInOut},
                                                 {0.4f, Shift(0, 0), Ease::SineInOut}})}});
    clips.push_back(Slide("ToRight", 0, kSlide, false));
    clips.push_back(Slide("FromRight", kSlide, 0, true));
    clips.push_back(Slide("ToLeft", 0, -kSlide, false));
    clips.push_back(Slide("FromLeft", -kSlide, 0, true));
    return clips;
}

}  // namespace engine::ui
