#pragma once

#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"

namespace content {

// Keeps the building and the nozzle's reach in view on any screen, portrait or landscape: when a
// building appears the camera glides to a place and a field of view that fit it between the HUD
// at the top and the banner's strip at the bottom. When the window changes shape it frames the
// building anew.
//
// Landscape: the span from the ground to a little above the top mark, and the nozzle's sideways
// reach, fitted in the nozzle's plane.
// Portrait: the building is the hero. The camera comes as close as lets the building's front
// take `heroShare` of the screen's width, keeps the nozzle at both ends of its reach, the
// compressor (moved in front of the platform, where the screen has room for it) and the span
// from the ground to the nozzle's highest reach in view, and leaves room above the building's
// top for the praise; the ground in front of the platform sits on the banner's strip. A tall
// tower sends the camera back until it fits whole.
class CameraFraming : public engine::Behaviour {
public:
    // The nozzle's sideways reach and its distance in front of the building's centre.
    float reachHalfWidth = 2.6f;
    float nozzleDistance = 3.6f;
    float groundHeight = -0.1f;  // a little below the ground, so the compressor stays in view
    float glideSeconds = 0.6f;
    // How far the camera rises above the framed centre per unit of distance.
    float lookDown = 0.3f;
    // The top mark framed before the first building arrives.
    float startTop = 2.5f;
    // How far above the top mark the nozzle works, framed with the building.
    float reachAbove = 1.6f;
    // How far to the side the gun reaches at either end of its travel (its half width included).
    float nozzleSideReach = 2.2f;
    // Reference units kept free above the building's top for the praise, in portrait.
    float praiseRoom = 130;

    // Portrait: the share of the screen's width the building's front takes at most, the
    // tangent of half the horizontal field of view (narrower than the landscape lens, so that
    // the nozzle, nearer the camera than the building, stays on screen at both ends of its
    // reach), the look down, and the compressor's place in the rig's space in front of the
    // platform (a narrow building may keep it at its landscape place, beside it).
    float heroShare = 0.75f;
    float portraitWidthSlope = 0.15f;
    float portraitLookDown = 0.25f;  // the pitch's tangent: the sky shows behind the HUD
    glm::vec3 portraitCompressor{1.25f, -0.35f, -1.2f};
    // The prop moved between its landscape and portrait places; its scene place is the
    // landscape one.
    engine::Ref<engine::Transform> compressor;

    // What the camera does for one building: where it stands, what it looks at, its vertical
    // field of view (degrees).
    struct Shot {
        glm::vec3 position{0};
        glm::vec3 lookAt{0};
        float fieldOfView = 50;
        glm::vec3 compressor{0};  // the compressor's place in the rig's space
        float share = 0;          // of half the screen's width, the building's front at most
    };
    // The building's world bounds, as its body's mesh spans them.
    struct Bounds {
        glm::vec3 low{-1.9f, 0, -1.3f};
        glm::vec3 high{1.9f, 2.5f, 1.3f};
    };
    // The shot for a building with the top mark at `top` (world y) and the body `bounds`, on the
    // screen the engine has now.
    Shot Frame(float top, const Bounds& bounds) const;
    // The world height the praise may stand on: the building's top, as the last framing saw it.
    float buildingTop() const { return bounds_.high.y; }
    const Bounds& bounds() const { return bounds_; }
    // A small push towards what it looks at, `distance` at its deepest, and back, over
    // `seconds` of real time (a nod to a job well done).
    void Nudge(float distance, float seconds);
    bool nudging() const { return nudge_ >= 0; }

    // The body's bounds of `building` (the renderer beside its control); false when it has none.
    static bool MeasureBuilding(engine::GameObject* building, Bounds& bounds);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void OnNewBuilding(engine::GameObject* building);
    Shot LandscapeShot(float top, glm::vec2 screen) const;
    Shot PortraitShot(float top, const Bounds& bounds, glm::vec2 screen,
                      glm::vec3 compressorPlace) const;
    void PlaceCompressor(const Shot& shot);
    void Apply(const Shot& shot);

    engine::Ref<engine::Camera> camera_;
    Shot from_, to_;
    float top_ = 0;  // the top mark framed last
    Bounds bounds_;
    glm::vec3 landscapeCompressor_{0};
    bool compressorKnown_ = false;
    glm::vec2 framedFor_{0};  // the screen size it was framed for
    float glide_ = -1;        // seconds into the glide; negative when still
    float nudge_ = -1;        // seconds into the nudge; negative when none
    float nudgeDistance_ = 0, nudgeSeconds_ = 1;
    engine::Subscription newBuilding_;  // the hub outlives the camera
};

}  // namespace content
