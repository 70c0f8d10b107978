#include "engine/render/render_texture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    texture = std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Sprite> RenderTexture::MakeSprite(const std::string& name) const {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->pixelSize = glm::vec2(width(), height());
    return sprite;
}

}  // namespace engine
