#include "content/ui/screen_fit.h"

#include <algorithm>

#include "content/hud_layout.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

namespace content {

float ScreenHeightFit::ScaleFor(float height, float margin, glm::vec2 screen) {
    const float canvasHeight = screen.y / CanvasScale(screen);
    if (height <= 0 || canvasHeight <= 0) {
        return 1;
    }
    return std::clamp((canvasHeight - 2 * margin) / height, 0.1f, 1.0f);
}

void ScreenHeightFit::Fit() {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!rect) {
        return;
    }
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    const float scale = ScaleFor(rect->sizeDelta.y, margin, screen);
    rect->SetLocalScale({scale, scale, 1});
}

ScreenHeightFit* FitScreenHeight(engine::ui::RectTransform* panel, float margin) {
    auto* fit = panel->gameObject()->AddComponent<ScreenHeightFit>();
    fit->margin = margin;
    return fit;
}

}  // namespace content
