#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/sprite.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One thing the UI wants drawn this frame, already laid out in screen pixels (origin at the
// bottom-left corner, y up).
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    glm::vec2 min{0};  // the rectangle's bottom-left corner
    glm::vec2 max{0};  // its top-right corner
    glm::vec4 color{1};
    // Image: the picture (none: a plain rectangle of `color`) and the share of it shown, filled
    // from the left.
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1;
    // Text: what to write inside the rectangle, and how.
    std::string text;
    float fontSize = 32;  // pixels on the screen
    // The drawn size over the size the label was designed at: below 1 where a long text shrank
    // to fit its box, above 1 under a larger text scale.
    float fitScale = 1;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool truncate = true;  // drop lines that fall below the rectangle (else they run on)
    glm::vec4 outlineColor{0, 0, 0, 0};  // transparent: no outline
};

// What the UI layout hands the renderer every frame, back to front. The UI clears and refills it
// in the UI phase of the frame step; the renderer reads it in the render phase.
struct UiDrawList {
    std::vector<UiDrawItem> items;
};

}  // namespace engine
