#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class RectTransform;

// Places the active RectTransform children of its object, in sibling order, inside its own
// rectangle less the padding. It runs in the layout, before the children are laid out, and
// overwrites their anchors, pivots, positions and (where it controls them) sizes: a child's
// sizeDelta otherwise is its size. Reference units; a disabled group leaves the children alone.
class LayoutGroup : public UiBehaviour {
public:
    Role uiRole() const final { return Role::LayoutGroup; }

    struct Padding {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;
    };

    Padding padding;
    TextAlignment childAlignment = TextAlignment::UpperLeft;

    // `rectMin` and `rectSize` are the group's own rectangle, in its own units about its pivot.
    void Arrange(glm::vec2 rectMin, glm::vec2 rectSize);

protected:
    // Children as (min corner, size) in the content area with the origin at its top-left corner,
    // x right and y down; `content` is the area's size.
    struct Cell {
        glm::vec2 topLeft;
        glm::vec2 size;
    };
    virtual std::vector<Cell> Place(const std::vector<RectTransform*>& children,
                                    glm::vec2 content) const = 0;
    // Where a block of `used` size sits inside `content` for childAlignment: the offset of its
    // top-left corner.
    glm::vec2 AlignedOffset(glm::vec2 used, glm::vec2 content) const;
};

// A row (horizontal) or a column (vertical) with `spacing` between the children. With
// controlChildWidth / controlChildHeight the group sets those sizes: along the row the children
// share the free length equally, across it each child fills the row.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    std::vector<Cell> Place(const std::vector<RectTransform*>& children,
                            glm::vec2 content) const override;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of cellSize in rows from the top-left, left to right: constraintCount columns with
// FixedColumnCount (3 gives the map's six buildings two rows of three), constraintCount rows with
// FixedRowCount, or as many columns as fit with Flexible. Children take the cell's size.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

protected:
    std::vector<Cell> Place(const std::vector<RectTransform*>& children,
                            glm::vec2 content) const override;

private:
    int Columns(int count, glm::vec2 content) const;
};

}  // namespace engine::ui
