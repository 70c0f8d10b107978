#pragma once

#include "engine/engine.h"

namespace game {

// The accessibility options in force, kept by the running engine so that every room can read
// them and hear them change without the progress record: the record's follower hands them on
// once at start and again on each change of the settings. Without an engine, and until they are
// handed on, they are a fresh player's: all off.
struct Accessibility {
    bool leftHanded = false;     // the corner buttons swap sides
    bool colorSafeBar = false;   // the bar and the map's looks differ in brightness and pattern
    bool reducedMotion = false;  // no camera nudge, fewer particles, dialogs fade in and out
    bool largerText = false;     // every label kLargerText times its designed size

    friend bool operator==(const Accessibility&, const Accessibility&) = default;

    static constexpr float kLargerText = 1.25f;
    // Share of the confetti and sparkles that still fly with reduced motion.
    static constexpr float kReducedParticles = 0.3f;

    float textScale() const { return largerText ? kLargerText : 1.0f; }
    // How many of `count` particles to make.
    int Particles(int count) const;

    static Accessibility Current();
    // Puts `options` in force for the running engine; the listeners hear of a change (only).
    static void Apply(const Accessibility& options);
    // `handler` is called after each change, with the options then in force; keep the handle as
    // long as it should be.
    [[nodiscard]] static engine::Subscription Subscribe(engine::Callback<> handler);
};

}  // namespace game
