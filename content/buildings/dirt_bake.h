#pragma once

#include <memory>

#include <glm/mat3x3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Material;
class MeshRenderer;
struct RenderTexture;
}  // namespace engine

namespace content {

// Bakes the building's dirty layer (the grime over the washed colours, which stays as it is while
// the building is sprayed) into a texture once, kRowsPerFrame rows a frame from the building's
// kWaitFrames-th frame on (its first frames are the busy ones of its appearing), so that no frame
// pays for much of it; once it is whole the building draws with
// BakedBuildingShader, which reads the layer in one tap instead of working it out per pixel. The
// picture is the same either way: while the building stands turned otherwise than it was baked
// (the layer depends on where the sun is from its faces), it draws with BuildingShader again.
// Nothing is baked where nothing is drawn (headless). Lives on the building's root beside its
// renderer, whose own material it changes.
class DirtBake : public engine::Behaviour {
public:
    // Texels a side: about a texel a screen pixel for a building filling a 1080 pixel wide
    // screen; 4 MB, with no depth buffer.
    static constexpr int kSize = 1024;
    // About a quarter of the texels the building covers on a 540 x 960 screen: a millisecond or
    // so a frame on two cores drawing in software, for about half a second.
    static constexpr int kRowsPerFrame = 32;
    static constexpr int kWaitFrames = 6;

    DirtBake();
    ~DirtBake() override;

    // The building draws from the bake now.
    bool drawsBaked() const { return drawsBaked_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::MeshRenderer> renderer_;
    std::unique_ptr<engine::RenderTexture> target_;
    std::unique_ptr<engine::Material> bake_;
    glm::mat3 bakedTurn_{1};
    int waited_ = 0;
    int nextRow_ = 0;
    bool drawsBaked_ = false;
};

}  // namespace content
