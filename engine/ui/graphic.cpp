/*
 * Gives a graphic its object's rectangle, or null when the transform isn't a RectTransform.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

}  // namespace engine::ui
