/*
 * Makes the GPU texture a camera draws into and sprites that share it, so a sprite shows whatever
 * is drawn later.
 */
#include "engine/render/render_texture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : texture(Texture::OnGpu(width, height)) {}

std::shared_ptr<Sprite> RenderTexture::MakeSprite(const std::string& name) const {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->pixelSize = glm::vec2(width(), height());
    return sprite;
}

}  // namespace engine
