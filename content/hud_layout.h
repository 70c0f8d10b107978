#pragma once

#include <glm/vec2.hpp>

namespace content {

// Where the HUD sits for a screen of a given size, from 9:21 phones through 3:4 tablets to
// landscape desktop windows, and how much of the screen's height it takes from the view.
// Sizes are in reference units of the 1080 x 1920 canvas, scaled as the canvas scales them.
struct HudLayout {
    float barTop = -320;  // the bar's top edge below the canvas's top (portrait: below the money)
    float barScale = 1;   // the bar's size
    float topShare = 0.26f;  // share of the screen's height at the top down to the bar's bottom
    // Share of the screen's height at the bottom kept for the banner advert's strip.
    float bottomShare = 0;
};

// The canvas's pixels per reference unit (width and height matched half and half).
float CanvasScale(glm::vec2 screen);
HudLayout HudFor(glm::vec2 screen);

// The bottom strip kept free for a banner advert, in reference units.
inline constexpr float kBannerStrip = 50;
// The bar's panel height, in reference units at scale 1.
inline constexpr float kBarHeight = 150;

}  // namespace content
