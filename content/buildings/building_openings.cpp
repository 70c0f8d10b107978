#include "content/buildings/building_openings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>

#include "content/buildings/building_layout.h"

namespace content {

namespace {

using glm::vec4;

// Proportions: lengths are world units; a "share" is a fraction of the length it is named with; a
// "shade" multiplies a colour, darker below 1.

// Windows.
constexpr float kGlazingBarWidth = 0.035f;  // the upright bar and the transom
constexpr float kTransomShare = 0.62f;      // of the window's height, from its bottom
constexpr float kSillShare = 0.45f;         // of the wall below and above the window, below it
// On walls other than the front: one window a bay, at most half the bay wide.
constexpr float kPlainWindowBay = 1.0f;
constexpr float kPlainWindowMaxShare = 0.5f;
// Shutters: at most this share of the window's width, this far from the next window's.
constexpr float kShutterMaxShare = 0.45f;
constexpr float kShutterGap = 0.04f;
constexpr float kShutterMinWidth = 0.07f;  // narrower ones are left off
constexpr float kShutterTint = 0.25f;      // the door's colour mixed this far towards white

// The door.
constexpr float kDoorCornerClearance = 0.15f;  // from the facade's edges
constexpr float kDoorWindowClearance = 0.1f;   // a ground-floor window gives way closer than this
constexpr float kDoorFrame = 0.06f;
constexpr float kDoorGlassWidthShare = 0.6f;    // of the door's width
constexpr float kDoorGlassBottomShare = 0.62f;  // of the door's height
constexpr float kDoorGlassTopShare = 0.88f;

// A window on a wall's plan: the frame, the glass, the upright bar and the transom. `centre`
// and `bottom` place the glass, `width` and `height` size it.
void AddWindow(WallPlan& plan, float centre, float bottom, float width, float height, vec4 trim,
               vec4 glass) {
    const float left = centre - width * 0.5f;
    const float right = centre + width * 0.5f;
    const float top = bottom + height;
    plan.Add({left - kWindowFrame, bottom - kWindowFrame, right + kWindowFrame, top + kWindowFrame},
             trim);
    plan.Add({left, bottom, right, top}, Glass(glass));
    const float bar = kGlazingBarWidth;
    plan.Add({centre - bar * 0.5f, bottom, centre + bar * 0.5f, top}, trim);
    const float transom = bottom + height * kTransomShare;
    plan.Add({left, transom - bar * 0.5f, right, transom + bar * 0.5f}, trim);
}

// The door's centre along the facade, kept clear of its edges.
float DoorCentre(const BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    const float hw = house.width * 0.5f;
    const float doorHalf = d.doorWidth * 0.5f;
    return std::clamp(d.doorOffset, -hw + doorHalf + kDoorCornerClearance,
                      hw - doorHalf - kDoorCornerClearance) +
           hw;
}

}  // namespace

float WindowBottom(const BuildingDescriptor& d, int floor) {
    return static_cast<float>(floor) * d.floorHeight +
           (d.floorHeight - d.windowHeight) * kSillShare;
}

std::vector<FrontWindow> AddFrontWindows(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    WallPlan& plan = house.frontPlan;
    const float doorHalf = d.doorWidth * 0.5f;
    const float doorCentre = DoorCentre(house);
    const float bay = house.width / static_cast<float>(d.windowsPerFloor);
    const float ww = d.windowWidth;
    float shutter =
        std::min(ww * kShutterMaxShare, (bay - ww - 2 * kWindowFrame) * 0.5f - kShutterGap);
    if (!d.shutters || shutter < kShutterMinWidth) {
        shutter = 0;
    }
    const vec4 shutterColor = glm::mix(d.doorColor, vec4(1), kShutterTint);
    std::vector<FrontWindow> windows;
    for (int floor = 0; floor < d.floors; ++floor) {
        const float bottom = WindowBottom(d, floor);
        for (int i = 0; i < d.windowsPerFloor; ++i) {
            const float centre = (static_cast<float>(i) + 0.5f) * bay;
            const float outer = ww * 0.5f + kWindowFrame + shutter;
            if (floor == 0 &&
                std::abs(centre - doorCentre) < outer + doorHalf + kDoorWindowClearance) {
                continue;  // the door stands here
            }
            if (shutter > 0) {
                const float t0 = bottom - kWindowFrame;
                const float t1 = bottom + d.windowHeight + kWindowFrame;
                plan.Add({centre - outer, t0, centre - outer + shutter, t1}, shutterColor);
                plan.Add({centre + outer - shutter, t0, centre + outer, t1}, shutterColor);
            }
            AddWindow(plan, centre, bottom, ww, d.windowHeight, d.trimColor, d.windowColor);
            windows.push_back({floor, i, centre, bottom});
        }
    }
    return windows;
}

void AddDoor(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    WallPlan& plan = house.frontPlan;
    const float doorHalf = d.doorWidth * 0.5f;
    const float doorCentre = DoorCentre(house);
    const float dh = d.doorHeight;
    plan.Add({doorCentre - doorHalf - kDoorFrame, 0, doorCentre + doorHalf + kDoorFrame,
              dh + kDoorFrame},
             d.trimColor);
    plan.Add({doorCentre - doorHalf, 0, doorCentre + doorHalf, dh}, d.doorColor);
    plan.Add({doorCentre - doorHalf * kDoorGlassWidthShare, dh * kDoorGlassBottomShare,
              doorCentre + doorHalf * kDoorGlassWidthShare, dh * kDoorGlassTopShare},
             Glass(d.windowColor));
}

// Windows on a wall other than the front, a few per floor.
void AddPlainWindows(const BuildingDescriptor& d, WallPlan& plan, float length) {
    const int count = std::max(1, static_cast<int>(length / kPlainWindowBay));
    const float bay = length / static_cast<float>(count);
    const float ww = std::min(d.windowWidth, bay * kPlainWindowMaxShare);
    for (int floor = 0; floor < d.floors; ++floor) {
        for (int i = 0; i < count; ++i) {
            AddWindow(plan, (static_cast<float>(i) + 0.5f) * bay, WindowBottom(d, floor), ww,
                      d.windowHeight, d.trimColor, d.windowColor);
        }
    }
}

}  // namespace content
