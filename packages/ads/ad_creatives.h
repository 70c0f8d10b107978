#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/sprite.h"

namespace ads {

// One advert's look, made by code: a bright card with a title, a picture, a line of text and a
// call to action. Some sell made-up products, one this game itself.
struct Creative {
    std::string title;
    std::string tagline;
    std::string callToAction;
    glm::vec4 background;  // the card
    glm::vec4 accent;      // the call to action and the picture's main colour
    glm::vec4 ink;         // text on the card
    std::shared_ptr<engine::Sprite> picture;
};

const std::vector<Creative>& Creatives();

// A white rectangle with round corners, `width` x `height` texels; images tint it.
std::shared_ptr<engine::Sprite> RoundedSprite(int width, int height, float radius);

}  // namespace ads
