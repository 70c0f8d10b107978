/*
 * Shrinks a panel until it fits the canvas height, working in canvas units: screen pixels divided
 * by CanvasScale. Fit runs on Awake and on every LateUpdate, and takes its numbers from ScaleFor
 * for plain margins or from BelowHud where the bar and the strip need room. The two functions at
 * the end attach the component.
 */
#include "content/ui/screen_fit.h"

#include <algorithm>

#include "content/hud_layout.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

namespace content {

namespace {

// As much room above the banner's strip as the bar's share leaves below the bar.
constexpr float kStripGap = 30;

}  // namespace

float ScreenHeightFit::ScaleFor(float height, float margin, glm::vec2 screen) {
    const float canvasHeight = screen.y / CanvasScale(screen);
    if (height <= 0 || canvasHeight <= 0) {
        return 1;
    }
    // With a margin of 80 on a 1080 unit canvas, a 1150 unit panel gets 920 / 1150 = 0.8, while a
    // 900 unit one stays at 1.
    return std::clamp((canvasHeight - 2 * margin) / height, 0.1f, 1.0f);
}

ScreenHeightFit::Place ScreenHeightFit::BelowHud(float height, float margin, glm::vec2 screen) {
    const float canvasHeight = screen.y / CanvasScale(screen);
    if (height <= 0 || canvasHeight <= 0) {
        return {};
    }
    const HudLayout hud = HudFor(screen);
    const float top = std::max(margin, hud.topShare * canvasHeight);
    const float bottom = std::max(margin, hud.bottomShare * canvasHeight + kStripGap);
    const float scale = std::clamp((canvasHeight - top - bottom) / height, 0.1f, 1.0f);
    // The free height's middle is off the canvas's by half the difference: top 100 and bottom 200
    // raise the panel by 50.
    return {scale, (bottom - top) / 2};
}

void ScreenHeightFit::Fit() {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!rect) {
        return;
    }
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    if (!belowHud) {
        // sizeDelta.y is the unscaled height and Fit leaves it alone, so fitting again each frame
        // does not compound the scale.
        const float scale = ScaleFor(rect->sizeDelta.y, margin, screen);
        rect->SetLocalScale({scale, scale, 1});
        return;
    }
    const Place place = BelowHud(rect->sizeDelta.y, margin, screen);
    rect->SetLocalScale({place.scale, place.scale, 1});
    rect->anchoredPosition.y = place.y;
}

ScreenHeightFit* FitScreenHeight(engine::ui::RectTransform* panel, float margin) {
    auto* fit = panel->gameObject()->AddComponent<ScreenHeightFit>();
    fit->margin = margin;
    return fit;
}

ScreenHeightFit* FitBelowHud(engine::ui::RectTransform* panel, float margin) {
    ScreenHeightFit* fit = FitScreenHeight(panel, margin);
    fit->belowHud = true;
    return fit;
}

}  // namespace content
