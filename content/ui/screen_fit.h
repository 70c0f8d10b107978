#pragma once

#include <glm/vec2.hpp>

#include "engine/engine.h"

namespace engine::ui {
class RectTransform;
}

namespace content {

// Scales a window's panel down, never up, so that it keeps `margin` reference units clear of the
// screen's top and bottom edges: a panel laid out for a portrait screen then fits a landscape
// one (1080 units tall) without running from edge to edge. With `belowHud` it also keeps clear
// of the progress bar at the top and the banner's strip at the bottom (HudFor), and sits in the
// middle of the height between them. Reads the screen's size each frame, before the UI's layout.
class ScreenHeightFit : public engine::Behaviour {
public:
    float margin = 80;
    bool belowHud = false;

    // The scale that fits a panel `height` units tall on a screen of `screen` pixels.
    static float ScaleFor(float height, float margin, glm::vec2 screen);
    // Where a panel `height` units tall, pinned at the canvas's middle, goes below the HUD: its
    // scale, and its centre's height above the canvas's middle in reference units.
    struct Place {
        float scale = 1;
        float y = 0;
    };
    static Place BelowHud(float height, float margin, glm::vec2 screen);

protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

// Adds the fit to `panel`.
ScreenHeightFit* FitScreenHeight(engine::ui::RectTransform* panel, float margin);
// The same, keeping clear of the HUD too (belowHud).
ScreenHeightFit* FitBelowHud(engine::ui::RectTransform* panel, float margin);

}  // namespace content
