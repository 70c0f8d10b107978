#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/sprite.h"

namespace engine {
class Font;
}

namespace game {

// The before-and-after card a player shares from a sale's summary: the building as it stood
// dirty beside the same view washed, each with its label, under the game's name, with the
// building's number and the sale's price below. Drawn on the CPU, so it can be made on a worker
// thread; every text is given ready in the player's language.
struct ShareCard {
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1350;
    // Each picture's place on the card (pixels, from the top left); the pictures are best
    // taken at this size, though any size is fitted in.
    static constexpr glm::ivec2 kPictureSize{504, 800};
    static constexpr int kPictureTop = 190;
    static constexpr int kMargin = 24;

    struct Texts {
        std::string title;     // the game's name
        std::string before;    // over the dirty picture
        std::string after;     // over the clean one
        std::string building;  // the building's number
        std::string price;     // what it sold for
    };

    // The card, kWidth x kHeight. Without a font (none could be read) the texts are left out.
    static engine::Image Compose(const engine::Image& before, const engine::Image& after,
                                 const Texts& texts, const engine::Font* font);
    // Where the picture of `side` (0 before, 1 after) lies: its left and top pixel.
    static glm::ivec2 PictureCorner(int side);
};

}  // namespace game
