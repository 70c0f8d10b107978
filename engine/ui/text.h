#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

// A text label written inside the rectangle. fontSize is in reference units (the canvas scales
// it with everything else). Wrap breaks lines at the rectangle's width, Overflow lets them run
// on; vertically, Truncate drops what falls below the rectangle. Labels do not take pointer
// input unless told, so a label on a button leaves the tap to the button's image.
// Localised labels derive from it and look up what is assigned through SetText. With
// shrinkToFit, a text that would run out of the rectangle at fontSize is drawn smaller, down to
// minShrink of it, so that a long translation still fits its button.
class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text() { raycastTarget = false; }

    virtual std::string text() const { return text_; }
    virtual void SetText(std::string value) { text_ = std::move(value); }

    float fontSize = 48;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    glm::vec4 outlineColor{0, 0, 0, 0};  // transparent: no outline
    bool shrinkToFit = false;
    float minShrink = 0.4f;

    bool MakeDrawItem(const Placement& placement, UiDrawItem& item) const override;

    // The size in screen pixels the text is drawn at in a rectangle of `box` pixels when its
    // font size there is `size`: `size` itself unless it must shrink to fit.
    float FittedFontSize(float size, glm::vec2 box) const;

protected:
    // What is shown, for derived labels that decide it themselves.
    std::string text_;

private:
    struct Fit {
        std::string text;
        float size = 0;
        glm::vec2 box{0};
        float fitted = 0;
    };
    mutable Fit lastFit_;
};

}  // namespace engine::ui
