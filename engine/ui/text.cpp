#include "engine/ui/text.h"

namespace engine::ui {

bool Text::MakeDrawItem(const Placement& placement, UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Text;
    item.min = placement.min;
    item.max = placement.max;
    item.color = color * tint() * placement.groupColor;
    item.text = text();
    item.fontSize = fontSize * placement.scale;
    item.alignment = alignment;
    item.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    item.truncate = verticalOverflow == VerticalOverflow::Truncate;
    item.outlineColor = outlineColor * glm::vec4(1, 1, 1, item.color.a);
    return item.color.a > 0 && !item.text.empty();
}

}  // namespace engine::ui
