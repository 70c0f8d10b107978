/*
 * Positions a group's active children by rewriting their anchors, size and anchored position.
 * Arrange takes the padding off the rectangle, then the subclass's Place turns the children and
 * that area into cells, one per child in the same order. Place works with y down from the
 * content's top-left corner, and Arrange converts each cell to the group's y-up units. Place
 * divides by the number of children, so Arrange must return early when there are none.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
std::vector<RectTransform*> ActiveRectChildren(const Transform* parent) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < parent->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(parent->GetChild(i));
        if (child && child->gameObject()->activeSelf()) {
            out.push_back(child);
        }
    }
    return out;
}

// Column (0, 1, 2) and row (0 top, 1 middle, 2 bottom) of an alignment.
glm::vec2 AlignmentShare(TextAlignment alignment) {
    // Relies on the enum listing alignments row by row, three to a row: index 5 gives column 2 and
    // row 1, a share of (1, 0.5).
    const int index = static_cast<int>(alignment);
    const int row = index / 3;
    return glm::vec2(static_cast<float>(index % 3) * 0.5f, static_cast<float>(row) * 0.5f);
}
}  // namespace

glm::vec2 LayoutGroup::AlignedOffset(glm::vec2 used, glm::vec2 content) const {
    // A block larger than the content gives a negative offset when centred, so it overflows both
    // sides evenly.
    return (content - used) * AlignmentShare(childAlignment);
}

void LayoutGroup::Arrange(glm::vec2 rectMin, glm::vec2 rectSize) {
    const std::vector<RectTransform*> children = ActiveRectChildren(transform());
    if (children.empty()) {
        return;
    }
    const glm::vec2 content =
        glm::max(rectSize - glm::vec2(padding.left + padding.right, padding.top + padding.bottom),
                 glm::vec2(0));
    const std::vector<Cell> cells = Place(children, content);
    // The content area's top-left corner in the group's own units (y up).
    const glm::vec2 origin(rectMin.x + padding.left, rectMin.y + rectSize.y - padding.top);
    for (size_t i = 0; i < children.size() && i < cells.size(); ++i) {
        RectTransform* child = children[i];
        const Cell& cell = cells[i];
        // Anchored at the group's pivot, so that anchoredPosition is in the group's own units.
        child->anchorMin = child->anchorMax = glm::vec2(-rectMin.x, -rectMin.y) / rectSize;
        // An empty rectangle makes the division above yield infinity or NaN, so the anchors fall
        // back to the centre.
        if (rectSize.x <= 0 || rectSize.y <= 0) {
            child->anchorMin = child->anchorMax = glm::vec2(0.5f);
        }
        child->sizeDelta = cell.size;
        const glm::vec2 cellMin(origin.x + cell.topLeft.x, origin.y - cell.topLeft.y - cell.size.y);
        // In a 200 x 100 group with a centred pivot and no padding, a 50 x 20 cell at (0, 0) has
        // cellMin (-100, 30), and a child with a centred pivot goes to (-75, 40).
        child->anchoredPosition = cellMin + child->pivot * cell.size;
    }
}

std::vector<LayoutGroup::Cell> HorizontalOrVerticalLayoutGroup::Place(
    const std::vector<RectTransform*>& children, glm::vec2 content) const {
    const int along = vertical_ ? 1 : 0;
    const int across = 1 - along;
    const bool controlAlong = vertical_ ? controlChildHeight : controlChildWidth;
    const bool controlAcross = vertical_ ? controlChildWidth : controlChildHeight;
    const float count = static_cast<float>(children.size());
    // Three children in 320 units with spacing 10 get (320 - 20) / 3 = 100 each; gaps wider than
    // the content give 0, not a negative size.
    const float shared = std::max(0.0f, (content[along] - spacing * (count - 1)) / count);

    std::vector<Cell> cells;
    glm::vec2 used(0);
    float cursor = 0;
    for (const RectTransform* child : children) {
        glm::vec2 size = child->sizeDelta;
        if (controlAlong) {
            size[along] = shared;
        }
        if (controlAcross) {
            size[across] = content[across];
        }
        Cell cell{glm::vec2(0), size};
        cell.topLeft[along] = cursor;
        cells.push_back(cell);
        cursor += size[along] + spacing;
        used[across] = std::max(used[across], size[across]);
    }
    // Takes off the spacing added after the last child.
    used[along] = cursor - spacing;
    const glm::vec2 offset = AlignedOffset(used, content);
    for (Cell& cell : cells) {
        cell.topLeft[along] += offset[along];
        // Across the row each child is aligned on its own.
        cell.topLeft[across] = AlignedOffset(cell.size, content)[across];
    }
    return cells;
}

int GridLayoutGroup::Columns(int count, glm::vec2 content) const {
    const int fixed = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return fixed;
        case Constraint::FixedRowCount:
            // Rounds up so that no child is left over: 7 children in 2 rows need 4 columns.
            return std::max(1, (count + fixed - 1) / fixed);
        case Constraint::Flexible:
            break;
    }
    const float step = cellSize.x + spacing.x;
    if (step <= 0) {
        return std::max(1, count);
    }
    // A row has one gap fewer than columns, hence the added spacing: 320 wide with cells of 100
    // and spacing 10 gives 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((content.x + spacing.x) / step)));
}

std::vector<LayoutGroup::Cell> GridLayoutGroup::Place(const std::vector<RectTransform*>& children,
                                                      glm::vec2 content) const {
    const int count = static_cast<int>(children.size());
    // Capping at the count makes a part-filled single row align by the width it really uses.
    const int columns = std::min(Columns(count, content), count);
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 used(
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    const glm::vec2 offset = AlignedOffset(used, content);
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const glm::vec2 grid(static_cast<float>(i % columns), static_cast<float>(row));
        cells.push_back({offset + grid * (cellSize + spacing), cellSize});
    }
    return cells;
}

}  // namespace engine::ui
