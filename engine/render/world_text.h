#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// Text standing in the world (prices over a building, floating labels): laid out in its object's
// x-y plane, readable from a camera looking along +z, depth-tested against the scene and blended
// over it.
class WorldText : public Behaviour {
public:
    std::string text;
    float fontSize = 1;  // world units per line of text
    glm::vec4 color{1};
    glm::vec4 outlineColor{0, 0, 0, 0};  // transparent: no outline
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // The box the text is aligned in, centred on the object; width 0 means no wrapping.
    glm::vec2 boxSize{0};
    bool bold = true;
    int layer = 0;

protected:
    // Joins (and leaves) the scene the renderer draws.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
