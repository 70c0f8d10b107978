/*
 * Looks up a material's named values with a fallback for names that were never set; a lookup adds
 * no entry.
 */
#include "engine/render/material.h"

namespace engine {

float Material::GetFloat(const std::string& parameter) const {
    auto it = floats_.find(parameter);
    return it == floats_.end() ? 0.0f : it->second;
}

glm::vec4 Material::GetColor(const std::string& parameter) const {
    auto it = colors_.find(parameter);
    return it == colors_.end() ? glm::vec4(1) : it->second;
}

void Material::SetTexture(const std::string& parameter, std::shared_ptr<Texture> texture) {
    if (texture) {
        textures_[parameter] = std::move(texture);
    } else {
        // A null texture removes the entry, so textures() holds no null pointers.
        textures_.erase(parameter);
    }
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& parameter) const {
    auto it = textures_.find(parameter);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
