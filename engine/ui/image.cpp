/*
 * Fills a draw item from the image's placement, colours and sprite, and reports nothing to draw
 * unless both alpha and filled share are above zero.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine::ui {

bool Image::MakeDrawItem(const Placement& placement, UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Image;
    item.min = placement.min;
    item.max = placement.max;
    item.color = color * tint() * placement.groupColor;
    item.sprite = sprite;
    item.fillAmount = type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    return item.color.a > 0 && item.fillAmount > 0;
}

}  // namespace engine::ui
