#pragma once

#include "engine/engine.h"

namespace engine::ui {
class RectTransform;
}

namespace content {

// Scales a window's panel down, never up, so that it keeps `margin` reference units clear of the
// screen's top and bottom edges: a panel laid out for a portrait screen then fits a landscape
// one (1080 units tall) without running from edge to edge. Reads the screen's size each frame,
// before the UI's layout.
class ScreenHeightFit : public engine::Behaviour {
public:
    float margin = 80;

    // The scale that fits a panel `height` units tall on a screen of `screen` pixels.
    static float ScaleFor(float height, float margin, glm::vec2 screen);

protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

// Adds the fit to `panel`.
ScreenHeightFit* FitScreenHeight(engine::ui::RectTransform* panel, float margin);

}  // namespace content
