/*
 * Turns a text into a draw item, choosing its font size in screen pixels. MakeDrawItem scales the
 * designed size by the placement and passes it to FittedFontSize, which applies the UI system's
 * text scale and, with shrinkToFit, shrinks the result until the font's layout fits the box or a
 * lower limit is reached.
 */
#include "engine/ui/text.h"

#include "engine/engine.h"
#include "engine/render/font.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// Shrinks by this factor a step until the text fits.
constexpr float kShrinkStep = 0.94f;
// Half a pixel of slack: a layout exactly as wide as its box fits.
constexpr float kSlack = 0.5f;

bool Fits(const Font& font, const std::string& text, float size, glm::vec2 box,
          TextAlignment alignment, bool wrap) {
    const TextLayout layout = font.Layout(text, size, glm::vec2(0), box, alignment, wrap);
    return layout.size.x <= box.x + kSlack && layout.size.y <= box.y + kSlack;
}

}  // namespace

float Text::FittedFontSize(float designed, glm::vec2 box) const {
    if (!gameObject()) {
        return designed;
    }
    const float wanted = designed * engine().Service<UiSystem>().textScale;
    if (!shrinkToFit || wanted <= 0) {
        return wanted;
    }
    const std::string shown = text();
    // Each step of the search lays out the whole text, so the last result is reused while text,
    // sizes and box stay the same.
    if (lastFit_.text == shown && lastFit_.designed == designed && lastFit_.wanted == wanted &&
        lastFit_.box == box) {
        return lastFit_.fitted;
    }
    float fitted = wanted;
    if (const std::shared_ptr<Font> font = engine().Service<FontLibrary>().Bold()) {
        const bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
        // The limit comes from the designed size, not the scaled one: designed 40 with minShrink
        // 0.5 never shrinks below 20, even when the text scale starts it at 60.
        const float smallest = designed * minShrink;
        while (fitted * kShrinkStep >= smallest &&
               !Fits(*font, shown, fitted, box, alignment, wrap)) {
            fitted *= kShrinkStep;
        }
    }
    lastFit_ = {shown, designed, wanted, box, fitted};
    return fitted;
}

bool Text::MakeDrawItem(const Placement& placement, UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Text;
    item.min = placement.min;
    item.max = placement.max;
    item.color = color * tint() * placement.groupColor;
    item.text = text();
    const float designed = fontSize * placement.scale;
    item.fontSize = FittedFontSize(designed, placement.max - placement.min);
    // Covers the text scale as well as the shrinking: designed 40 drawn at 30 gives 0.75.
    item.fitScale = designed > 0 ? item.fontSize / designed : 1;
    item.alignment = alignment;
    item.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    item.truncate = verticalOverflow == VerticalOverflow::Truncate;
    item.outlineColor = outlineColor * glm::vec4(1, 1, 1, item.color.a);
    return item.color.a > 0 && !item.text.empty();
}

}  // namespace engine::ui
