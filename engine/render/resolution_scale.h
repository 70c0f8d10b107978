#pragma once

namespace engine {

// The share of the window's width and height the 3D scene is drawn at (the UI is always drawn at
// the window's full size). Fixed at 1 until made adaptive; adaptive, it drops when drawing takes
// longer than the budget and rises when there is room, in steps of 0.05 within 0.5 to 1. It moves
// at most once every 15 measured frames (one frame in four is measured) and only rises when the
// bigger picture would still cost less than 80 % of the budget, so it settles instead of pumping
// between two sizes. Fixed, it stays where it is put.
class ResolutionScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;
    static constexpr float kStep = 0.05f;
    static constexpr int kSettleFrames = 15;

    // Fixes the scale at `scale`, kept within kMin..kMax; 0 or less makes it adaptive again.
    void Fix(float scale);
    bool adaptive() const { return adaptive_; }
    float scale() const { return scale_; }

    // Seconds of drawing a frame may take; a little under a 60 Hz frame by default, the rest
    // for the game's own work and showing the picture.
    double budget = 0.0125;

    // A measured frame's drawing took `seconds`: may move an adaptive scale.
    void Update(double seconds);

private:
    float scale_ = kMax;
    bool adaptive_ = false;
    double average_ = 0;  // the drawing time, smoothed over the frames since the last move
    int frames_ = 0;      // measured since the last move
};

}  // namespace engine
