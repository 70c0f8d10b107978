#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

// What an animator adds to an element and everything below it, on top of the layout: a zoom
// about the pivot, a shift in reference units, and a colour (alpha included) multiplied in.
struct UiPose {
    glm::vec2 scale{1};
    glm::vec2 offset{0};
    glm::vec4 color{1};
};

enum class Ease { Linear, QuadIn, QuadOut, SineInOut, BackIn, BackOut };

// One value at one moment; `ease` shapes the way from the previous keyframe to this one.
struct Keyframe {
    float time = 0;
    glm::vec4 value{0};
    Ease ease = Ease::Linear;
};

// Keyframes of one property, in time order. Scale and Position use x and y, Alpha x, Color rgba.
struct AnimationTrack {
    enum class Property { Scale, Position, Alpha, Color };
    Property property = Property::Scale;
    std::vector<Keyframe> keys;
};

// A short animation: tracks over `duration` seconds. Before the first key a track holds the
// first value, after the last one the last value; a looping clip starts over at its end.
struct AnimationClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    UiPose Sample(float seconds) const;
};

// The states every animator starts with, tuned to the game's quick, springy motion:
//   "OpenAnimation"  window pops in: scale 0.6 -> 1 with overshoot, fades in      0.3 s
//   "CloseAnimation" window drops away: scale 1 -> 0.6, fades out                 0.25 s
//   "UIAppear"       dialog zooms in from nothing with overshoot, fades in        0.3 s
//   "ZoomOut"        dialog zooms out to nothing, fades out                       0.25 s
//   "Appear"         panel rises 200 units into place and fades in                0.3 s
//   "Hide"           panel sinks 200 units and fades out                          0.25 s
//   "Shake"          sideways shake that settles back at rest                     0.4 s
//   "ToRight" / "ToLeft"     slide out of view by one reference width (1080)      0.3 s
//   "FromRight" / "FromLeft" slide in from that side with a small overshoot       0.35 s
// The "To"/"Close"/"Zoom"/"Hide" states end away from rest and hold there.
std::vector<AnimationClip> StandardClips();

}  // namespace engine::ui
