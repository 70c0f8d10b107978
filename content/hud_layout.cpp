#include "content/hud_layout.h"

#include <algorithm>
#include <cmath>

namespace content {

float CanvasScale(glm::vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    return std::sqrt(screen.x / 1080 * screen.y / 1920);
}

HudLayout HudFor(glm::vec2 screen) {
    HudLayout layout;
    const float scale = CanvasScale(screen);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 9.0f / 16;
    if (aspect >= 1) {
        // Landscape: a slimmer bar along the top edge, the money beside it in the corners.
        layout.barTop = -36;
        layout.barScale = 0.8f;
    } else {
        // Portrait: below the money display; on wide tablets the canvas's height share grows,
        // so the bar moves up a little to leave the building room.
        layout.barTop = aspect > 0.66f ? -250.0f : -320.0f;
    }
    const float barBottom = -layout.barTop + kBarHeight * layout.barScale + 30;  // with a margin
    layout.topShare = std::clamp(barBottom * scale / std::max(screen.y, 1.0f), 0.05f, 0.4f);
    layout.bottomShare = std::clamp(kBannerStrip * scale / std::max(screen.y, 1.0f), 0.0f, 0.2f);
    return layout;
}

}  // namespace content
