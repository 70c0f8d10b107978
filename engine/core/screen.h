#pragma once

namespace engine {

// The size of what the game draws into, in pixels. Back ends keep it current.
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160;
};

struct Screen {
    static int width();
    static int height();
    static float dpi();
};

}  // namespace engine
