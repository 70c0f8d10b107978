#include "content/camera_framing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "content/hud_layout.h"
#include "engine/core/screen.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/gameplay/building_control.h"

namespace content {

namespace {

constexpr float kLandscapeFieldOfView = 50;
// The compressor's box in its own space (it stands on its wheels at y = 0).
constexpr glm::vec3 kCompressorLow{-0.5f, 0, -0.3f};
constexpr glm::vec3 kCompressorHigh{0.45f, 0.95f, 0.3f};
// The platform's front edge, on the ground.
constexpr float kPlatformFront = -3.45f;
// Shares of half the screen: how close to the side edges the gun and the compressor may come,
// and the gap kept above the banner's strip.
constexpr float kSideMargin = 1.0f;
constexpr float kBottomGap = 0.04f;

glm::vec2 ScreenNow() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

bool IsPortrait(glm::vec2 screen) {
    return screen.y > 0 && screen.x / screen.y < 1;
}

// A camera standing at (0, height, -distance) and looking down by a fixed pitch, as the
// normalised device coordinates of the points it sees.
struct Lens {
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
    glm::vec2 slope{1};  // tangents of half the field of view, across and up

    glm::vec3 Project(glm::vec3 eye, glm::vec3 point) const {
        const glm::vec3 v = point - eye;
        const float depth = glm::dot(v, forward);
        if (depth <= 0.1f) {
            return {0, 0, -1};  // behind: never fits
        }
        return {v.x / (depth * slope.x), glm::dot(v, up) / (depth * slope.y), depth};
    }
};

}  // namespace

void CameraFraming::Start() {
    camera_ = GetComponent<engine::Camera>();
    top_ = startTop;
    bounds_.high.y = startTop;
    if (compressor) {
        landscapeCompressor_ = compressor->localPosition();
        compressorKnown_ = true;
    }
    framedFor_ = ScreenNow();
    to_ = Frame(top_, bounds_);
    PlaceCompressor(to_);
    Apply(to_);
    game::Services::SubscribeWhenHubReady(this, [this](game::GameEventsController& hub) {
        newBuilding_ =
            hub.OnNewBuildingAppearEvent.Subscribe({this, &CameraFraming::OnNewBuilding});
    });
}

bool CameraFraming::MeasureBuilding(engine::GameObject* building, Bounds& bounds) {
    auto* control = building ? building->GetComponentInChildren<game::BuildingControl>() : nullptr;
    auto* renderer = control ? control->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || !renderer->mesh || renderer->mesh->positions.empty()) {
        return false;
    }
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : renderer->mesh->positions) {
        const glm::vec3 world = renderer->transform()->TransformPoint(p);
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    bounds.low = low;
    bounds.high = high;
    return true;
}

CameraFraming::Shot CameraFraming::Frame(float top, const Bounds& bounds) const {
    const glm::vec2 screen = ScreenNow();
    if (!IsPortrait(screen)) {
        return LandscapeShot(top, screen);
    }
    // The compressor in front of the platform suits a wide house; beside a narrow tower it
    // costs no height. Whichever shows the building larger.
    const Shot inFront = PortraitShot(top, bounds, screen, portraitCompressor);
    if (!compressorKnown_) {
        return inFront;
    }
    const Shot beside = PortraitShot(top, bounds, screen, landscapeCompressor_);
    return beside.share > inFront.share + 0.01f ? beside : inFront;
}

CameraFraming::Shot CameraFraming::LandscapeShot(float top, glm::vec2 screen) const {
    const float vertical = glm::radians(kLandscapeFieldOfView);
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    const float halfHeightSlope = std::tan(vertical / 2);
    const float halfWidthSlope = halfHeightSlope * aspect;
    const HudLayout hud = HudFor(screen);
    // From the ground to a little above the top mark: the nozzle works up there too. It is
    // fitted between the bar at the top and the banner's strip at the bottom.
    const float low = groundHeight;
    const float high = top + reachAbove;
    const float usable = std::max(0.3f, 1 - hud.topShare - hud.bottomShare);
    // Distances from the nozzle's plane that fit the height and the sideways reach.
    const float forHeight = (high - low) / usable / 2 / halfHeightSlope;
    const float forWidth = reachHalfWidth / halfWidthSlope;
    const float fit = std::max(forHeight, forWidth);
    // The span's middle sits in the middle of the free band, which is off the screen's middle
    // by the difference of the two strips.
    const float halfVisible = fit * halfHeightSlope;
    const float centre = (low + high) / 2 + (hud.topShare - hud.bottomShare) * halfVisible;
    const float distance = fit + nozzleDistance;
    // A look down from above shows the jets as streams rather than end on. The view's axis
    // crosses the nozzle's plane at the span's middle, where the span was fitted.
    Shot shot;
    shot.position = {0, centre + fit * lookDown, -distance};
    shot.lookAt = {0, centre - nozzleDistance * lookDown, 0};
    shot.fieldOfView = kLandscapeFieldOfView;
    shot.compressor = landscapeCompressor_;
    return shot;
}

CameraFraming::Shot CameraFraming::PortraitShot(float top, const Bounds& bounds, glm::vec2 screen,
                                                glm::vec3 compressorPlace) const {
    const float aspect = screen.x / screen.y;
    const HudLayout hud = HudFor(screen);
    const float pitch = std::atan(portraitLookDown);
    Lens lens;
    lens.forward = {0, -std::sin(pitch), std::cos(pitch)};
    lens.up = {0, std::cos(pitch), std::sin(pitch)};
    lens.slope = {portraitWidthSlope, portraitWidthSlope / aspect};
    // The free band between the bar and the banner's strip, and the praise's room at its top.
    const float bandTop = 1 - 2 * hud.topShare;
    const float bandBottom = -1 + 2 * hud.bottomShare + kBottomGap;
    const float praise = 2 * praiseRoom * CanvasScale(screen) / screen.y;

    const float nozzleZ = -nozzleDistance;
    const float reachTop = top + reachAbove;
    // What must stand low on the screen: the platform's front and the compressor.
    std::vector<glm::vec3> lows = {{0, 0, kPlatformFront}};
    std::vector<glm::vec3> props;
    engine::Transform* rig = compressor ? compressor->parent() : nullptr;
    if (rig) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{(corner & 1) ? kCompressorHigh.x : kCompressorLow.x,
                                  (corner & 2) ? kCompressorHigh.y : kCompressorLow.y,
                                  (corner & 4) ? kCompressorHigh.z : kCompressorLow.z};
            props.push_back(
                rig->TransformPoint(compressorPlace + compressor->localRotation() * local));
        }
        lows.insert(lows.end(), props.begin(), props.end());
    }
    const std::array<glm::vec3, 4> front = {{{bounds.low.x, bounds.low.y, bounds.low.z},
                                             {bounds.high.x, bounds.low.y, bounds.low.z},
                                             {bounds.low.x, bounds.high.y, bounds.low.z},
                                             {bounds.high.x, bounds.high.y, bounds.low.z}}};
    const std::array<glm::vec3, 2> roof = {
        {{0, bounds.high.y, bounds.low.z}, {0, bounds.high.y, bounds.high.z}}};
    const std::array<glm::vec3, 4> gun = {{{-nozzleSideReach, 0, nozzleZ},
                                           {nozzleSideReach, 0, nozzleZ},
                                           {-nozzleSideReach, reachTop, nozzleZ},
                                           {nozzleSideReach, reachTop, nozzleZ}}};

    // The lowest of `lows` on the banner's strip: the camera's height for a distance.
    auto heightFor = [&](float distance) {
        float below = -50, above = 150;  // too low (points too high on screen), too high
        for (int i = 0; i < 40; ++i) {
            const float height = (below + above) / 2;
            const glm::vec3 eye{0, height, -distance};
            float lowest = 1e9f;
            for (const glm::vec3& p : lows) {
                const glm::vec3 ndc = lens.Project(eye, p);
                lowest = std::min(lowest, ndc.z < 0 ? -1e9f : ndc.y);
            }
            (lowest > bandBottom ? below : above) = height;
        }
        return (below + above) / 2;
    };
    auto fits = [&](glm::vec3 eye) {
        for (const glm::vec3& p : front) {
            const glm::vec3 ndc = lens.Project(eye, p);
            if (ndc.z < 0 || std::abs(ndc.x) > heroShare) {
                return false;
            }
        }
        for (const glm::vec3& p : gun) {
            const glm::vec3 ndc = lens.Project(eye, p);
            if (ndc.z < 0 || std::abs(ndc.x) > kSideMargin) {
                return false;
            }
        }
        for (const glm::vec3& p : props) {
            const glm::vec3 ndc = lens.Project(eye, p);
            if (ndc.z < 0 || std::abs(ndc.x) > kSideMargin) {
                return false;
            }
        }
        if (lens.Project(eye, {0, reachTop, nozzleZ}).y > bandTop) {
            return false;
        }
        for (const glm::vec3& p : roof) {
            if (lens.Project(eye, p).y > bandTop - praise) {
                return false;
            }
        }
        return true;
    };
    // The nearest distance at which everything fits, in steps of 1%.
    float distance = 4;
    glm::vec3 eye{0, heightFor(distance), -distance};
    for (int i = 0; i < 400 && !fits(eye); ++i) {
        distance *= 1.01f;
        eye = {0, heightFor(distance), -distance};
    }
    Shot shot;
    shot.position = eye;
    shot.lookAt = eye + lens.forward * 10.0f;
    shot.fieldOfView = glm::degrees(2 * std::atan(lens.slope.y));
    shot.compressor = compressorPlace;
    shot.share = 0;
    for (const glm::vec3& p : front) {
        shot.share = std::max(shot.share, std::abs(lens.Project(eye, p).x));
    }
    return shot;
}

void CameraFraming::PlaceCompressor(const Shot& shot) {
    if (compressor && compressorKnown_) {
        compressor->SetLocalPosition(shot.compressor);
    }
}

void CameraFraming::Apply(const Shot& shot) {
    transform()->SetPosition(shot.position);
    transform()->LookAt(shot.lookAt);
    if (camera_) {
        camera_->fieldOfView = shot.fieldOfView;
    }
}

void CameraFraming::OnNewBuilding(engine::GameObject* building) {
    auto* control = building ? building->GetComponentInChildren<game::BuildingControl>() : nullptr;
    if (!control || !control->targetUp) {
        return;
    }
    from_.position = transform()->position();
    from_.lookAt = from_.position + transform()->forward() * 10.0f;
    from_.fieldOfView = camera_ ? camera_->fieldOfView : kLandscapeFieldOfView;
    top_ = control->targetUp->position().y;
    Bounds measured;
    if (MeasureBuilding(building, measured)) {
        bounds_ = measured;
    } else {
        bounds_ = Bounds{};
        bounds_.high.y = top_;
    }
    framedFor_ = ScreenNow();
    to_ = Frame(top_, bounds_);
    PlaceCompressor(to_);
    glide_ = 0;
}

void CameraFraming::Nudge(float distance, float seconds) {
    if (glide_ < 0) {
        // Still: the nudge starts from where the camera rests.
        to_.position = transform()->position();
        to_.lookAt = to_.position + transform()->forward() * 10.0f;
    }
    nudgeDistance_ = distance;
    nudgeSeconds_ = std::max(seconds, 1e-3f);
    nudge_ = 0;
}

void CameraFraming::LateUpdate() {
    const glm::vec2 screen = ScreenNow();
    if (screen != framedFor_ && glide_ < 0) {
        // The window changed shape: frame the same building for it at once.
        framedFor_ = screen;
        to_ = Frame(top_, bounds_);
        PlaceCompressor(to_);
        Apply(to_);
    }
    if (glide_ < 0 && nudge_ < 0) {
        return;
    }
    Shot shot = to_;
    if (glide_ >= 0) {
        glide_ += engine::Time::unscaledDeltaTime();
        const float t = std::min(1.0f, glide_ / glideSeconds);
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        shot.position = glm::mix(from_.position, to_.position, eased);
        shot.lookAt = glm::mix(from_.lookAt, to_.lookAt, eased);
        shot.fieldOfView = glm::mix(from_.fieldOfView, to_.fieldOfView, eased);
        if (t >= 1) {
            glide_ = -1;
        }
    }
    if (nudge_ >= 0) {
        nudge_ += engine::Time::unscaledDeltaTime();
        const float s = std::min(1.0f, nudge_ / nudgeSeconds_);
        shot.position += glm::normalize(shot.lookAt - shot.position) * nudgeDistance_ *
                         std::sin(3.14159265f * s);
        if (s >= 1) {
            nudge_ = -1;
        }
    }
    Apply(shot);
}

}  // namespace content
