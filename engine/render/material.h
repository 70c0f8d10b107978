#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/shader.h"
#include "engine/render/sprite.h"

namespace engine {

// How a material's pixels meet what is already drawn.
enum class BlendMode {
    Opaque,       // writes depth; drawn first
    Transparent,  // alpha blended over, after every opaque object, farthest first
    Additive      // glow: adds its colour, after the transparent ones
};

// A shader with the values it is drawn with: named float parameters ("_FoamFiller"), colours
// ("_Color") and textures ("_MainTex"). Copying a material copies its values, not its textures'
// pixels. A parameter the material does not have reads 0 (colours white).
class Material {
public:
    explicit Material(std::shared_ptr<Shader> withShader = Shader::Lit())
        : shader(std::move(withShader)) {}

    std::shared_ptr<Shader> shader;
    BlendMode blend = BlendMode::Opaque;
    // Within one blend mode, lower queues draw first.
    int renderQueue = 0;
    // Draws the backs of triangles too (flat decals, leaves); otherwise backs are skipped.
    bool doubleSided = false;
    std::string name;

    void SetFloat(const std::string& parameter, float value) { floats_[parameter] = value; }
    float GetFloat(const std::string& parameter) const;
    bool HasFloat(const std::string& parameter) const { return floats_.count(parameter) > 0; }

    void SetColor(const std::string& parameter, glm::vec4 value) { colors_[parameter] = value; }
    glm::vec4 GetColor(const std::string& parameter) const;
    // The main colour, "_Color".
    void SetColor(glm::vec4 value) { SetColor("_Color", value); }
    glm::vec4 color() const { return GetColor("_Color"); }

    void SetTexture(const std::string& parameter, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& parameter) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
