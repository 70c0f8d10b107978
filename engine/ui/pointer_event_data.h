#pragma once

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine::ui {

// What a tap handler learns about the tap that reached it.
struct PointerEventData {
    glm::vec2 position{0};       // screen pixels where the pointer came up
    glm::vec2 pressPosition{0};  // where it went down
    // The object that received the press: the one carrying the handler (a star, a switch), which
    // may be an ancestor of the graphic under the pointer.
    Ref<GameObject> pointerPress;
    // The graphic's object that was under the pointer when it came up.
    Ref<GameObject> pointerCurrentRaycast;
};

}  // namespace engine::ui
