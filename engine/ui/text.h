#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

// A text label written inside the rectangle. fontSize is in reference units (the canvas scales
// it with everything else). Wrap breaks lines at the rectangle's width, Overflow lets them run
// on; vertically, Truncate drops what falls below the rectangle. Labels do not take pointer
// input unless told, so a label on a button leaves the tap to the button's image.
// Localised labels derive from it and look up what is assigned through SetText. Every label is
// drawn at fontSize times the UI's textScale (UiSystem). With shrinkToFit, a text that would run
// out of the rectangle at that size is drawn smaller, down to minShrink of fontSize, so that a
// long translation still fits its button.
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
    // designed font size there is `designed`: `designed` times the UI's text scale unless it must
    // shrink to fit, and never below minShrink of `designed`.
    float FittedFontSize(float designed, glm::vec2 box) const;

protected:
    // What is shown, for derived labels that decide it themselves.
    std::string text_;

private:
    struct Fit {
        std::string text;
        float designed = 0;
        float wanted = 0;
        glm::vec2 box{0};
        float fitted = 0;
    };
    mutable Fit lastFit_;
};

}  // namespace engine::ui
