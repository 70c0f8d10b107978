#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

// The beat of a district opening, drawn over the map while its new page slides in: a band of
// light sweeps across the screen, a banner ("DISTRICT 2 IS OPEN!") pops up in the middle, holds
// and fades, and confetti rains down from the top edge (fewer pieces with reduced motion, and the
// banner fades in instead of popping); after kSeconds of game time it removes itself. It takes no
// taps, so the map beneath stays in play. The sound of the moment is the map's to start.
class DistrictOpening : public engine::Behaviour {
public:
    struct Container {
        engine::Ref<engine::ui::RectTransform> sweep;
        // The banner, whose animator plays kBannerState (popping up, holding, fading out within
        // kSeconds), and its label, which Play fills in with the district's number.
        engine::Ref<engine::ui::RectTransform> banner;
        engine::Ref<engine::ui::Text> bannerText;
        // The confetti: each piece a small rectangle of this picture in one of these colours.
        std::shared_ptr<engine::Sprite> pieceSprite;
        std::vector<glm::vec4> pieceColors;
    };

    Container container;

    static constexpr float kSeconds = 2.6f;
    static constexpr int kPieces = 70;
    // A piece's size in reference units before its own random stretch; the confetti's picture is
    // drawn at it.
    static constexpr glm::vec2 kPieceSize{24, 36};
    static constexpr const char* kBannerState = "DistrictOpened";

    // Right after it is made: sets everything going for `district`.
    void Play(int district);
    int pieces() const { return static_cast<int>(pieces_.size()); }

protected:
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::ui::RectTransform> rect;
        glm::vec2 velocity{0};
        float flutter = 0;  // radians a second of its turning over
        float phase = 0;
    };

    void MakeConfetti(int count);
    void MovePieces(float dt);
    void MoveSweep();
    void ShowBanner(int district);
    // A number from 0 to 1 of the effect's own sequence, so that the game's random draws stay
    // as they would be without it.
    float Next();

    float age_ = 0;
    uint32_t seed_ = 1;
    std::vector<Piece> pieces_;
};

}  // namespace game
