#pragma once

#include <array>

namespace engine {

// The share of the window's width and height the 3D scene is drawn at (the UI is always drawn at
// the window's full size). Fixed at 1 until made adaptive; adaptive, it drops when frames take
// longer than the budget and rises when there is room, in steps of 0.05 within 0.5 to 1. It
// judges by the median of the last kSettleFrames measured frames, so a lone slow frame (a
// building appearing, a file loading) moves nothing, and moves at most once in that many frames.
// It drops straight to the biggest size whose pixels could fit and rises only when the bigger
// picture would still fit with a tenth to spare, so it settles at the biggest size the budget
// allows instead of pumping between two sizes. Fixed, it stays where it is put.
class ResolutionScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;
    static constexpr float kStep = 0.05f;
    static constexpr int kSettleFrames = 30;

    // Fixes the scale at `scale`, kept within kMin..kMax; 0 or less makes it adaptive again.
    void Fix(float scale);
    bool adaptive() const { return adaptive_; }
    float scale() const { return scale_; }

    // Seconds a GPU may take to draw a frame, timed on the GPU; a little under a 60 Hz frame,
    // the rest for the game's own work and showing the picture.
    double budget = 0.0125;
    // Seconds a whole frame may take as the swaps show it (the game's work, the drawing and the
    // swap): a 60 Hz frame with a tenth to spare for the moments the machine is busy elsewhere.
    double shownBudget = 0.015;

    // A measured frame took `seconds` against `within` (budget unless told): may move an
    // adaptive scale.
    void Update(double seconds) { Update(seconds, budget); }
    void Update(double seconds, double within);

private:
    float scale_ = kMax;
    bool adaptive_ = false;
    std::array<double, kSettleFrames> times_{};  // measured since the last move
    int frames_ = 0;
};

}  // namespace engine
