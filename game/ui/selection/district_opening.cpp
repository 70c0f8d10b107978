/*
 * Runs the short show that marks a district's opening and then removes its own object. Play starts
 * it: it resets the clock, seeds the effect's own number sequence, fills in the banner and makes
 * the confetti. Update then advances age_, which drives both the sweep and the turning of the
 * pieces, until kSeconds is reached. The pieces are children of the effect, so they go with it.
 */
#include "game/ui/selection/district_opening.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/accessibility.h"
#include "game/localization/localization.h"

namespace game {

namespace {

// The sweep crosses the screen from a little left of it to a little right of it.
constexpr float kSweepStart = 0.1f;
constexpr float kSweepSeconds = 0.7f;
constexpr float kSweepFrom = -0.25f;
constexpr float kSweepTo = 1.25f;
// The confetti, in reference units: pieces start above the top edge and fall through the
// screen within the effect's time.
constexpr float kStartAbove = 60;
constexpr float kStartSpread = 700;
constexpr float kFallMin = 450;
constexpr float kFallMax = 950;
constexpr float kDrift = 160;
constexpr float kGravity = 700;

// Fast at first, slowing to a stop: halfway through the time (t = 0.5) it returns 0.75.
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

// A linear congruential step that wraps at 32 bits. The low 8 bits, the least random ones, are
// dropped; the remaining 24 fit a float exactly, so the result is below 1.
float DistrictOpening::Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void DistrictOpening::Play(int district) {
    age_ = 0;
    // Seeding from the district makes the draws differ between districts.
    seed_ = 0x9E3779B9u ^ static_cast<uint32_t>(district);
    ShowBanner(district);
    MakeConfetti(Accessibility::Current().Particles(kPieces));
    // Places the sweep at its start and hides it before the first Update, since age_ is still
    // below kSweepStart.
    MoveSweep();
}

void DistrictOpening::ShowBanner(int district) {
    if (engine::ui::Text* text = container.bannerText.get()) {
        text->SetText(Localization::Format("DistrictOpened", {std::to_string(district)}));
    }
    engine::ui::RectTransform* banner = container.banner.get();
    auto* animator = banner ? banner->gameObject()->GetComponent<engine::ui::Animator>() : nullptr;
    if (animator) {
        animator->Play(kBannerState);
    }
}

void DistrictOpening::MakeConfetti(int count) {
    // Also keeps the colour pick below from taking a remainder by zero.
    if (container.pieceColors.empty()) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::ui::RectTransform>(
            "DistrictOpeningPiece", transform());
        auto* rect = static_cast<engine::ui::RectTransform*>(object->transform());
        // Anchored at a random point along the top edge, 60 to 760 units above it.
        rect->Pin({Next(), 1}, kPieceSize * (0.7f + 0.6f * Next()),
                  {0, kStartAbove + kStartSpread * Next()});
        rect->pivot = {0.5f, 0.5f};
        auto* image = object->AddComponent<engine::ui::Image>();
        image->sprite = container.pieceSprite;
        const size_t colours = container.pieceColors.size();
        image->color =
            container
                .pieceColors[static_cast<size_t>(Next() * static_cast<float>(colours)) % colours];
        image->raycastTarget = false;
        Piece piece;
        piece.rect = rect;
        // Up is positive, so the fall is negative: -450 to -950, with up to 160 sideways either
        // way.
        piece.velocity = {kDrift * (2 * Next() - 1), -(kFallMin + (kFallMax - kFallMin) * Next())};
        piece.flutter = 6 + 8 * Next();
        piece.phase = 6.2831853f * Next();
        pieces_.push_back(piece);
    }
}

void DistrictOpening::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    if (age_ >= kSeconds) {
        engine::Destroy(gameObject());
        return;
    }
    MovePieces(dt);
    MoveSweep();
}

void DistrictOpening::MovePieces(float dt) {
    for (Piece& piece : pieces_) {
        engine::ui::RectTransform* rect = piece.rect.get();
        if (!rect) {
            continue;
        }
        piece.velocity.y -= kGravity * dt;
        rect->anchoredPosition += piece.velocity * dt;
        // Turning over as it falls: its width swings between full and edge-on.
        const float turn = std::cos(piece.phase + piece.flutter * age_);
        // The floor of 0.15 keeps a thin edge visible when the cosine passes through zero.
        rect->SetLocalScale({std::max(0.15f, std::abs(turn)), 1, 1});
    }
}

void DistrictOpening::MoveSweep() {
    engine::ui::RectTransform* sweep = container.sweep.get();
    if (!sweep) {
        return;
    }
    // At age 0.45, t is 0.5, eased to 0.75, which puts x at -0.25 + 1.5 * 0.75 = 0.875.
    const float t = std::clamp((age_ - kSweepStart) / kSweepSeconds, 0.0f, 1.0f);
    const float x = kSweepFrom + (kSweepTo - kSweepFrom) * EaseOut(t);
    sweep->anchorMin = {x, 0.5f};
    sweep->anchorMax = {x, 0.5f};
    sweep->gameObject()->SetActive(age_ >= kSweepStart && t < 1);
}

}  // namespace game
