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
// the building is sprayed) into a texture, kRowsPerFrame rows a frame once the building has held
// its turn for kWaitFrames frames (its first frames are the busy ones of its appearing), so that
// no frame pays for much of it; once it is whole the building draws with BakedBuildingShader,
// which reads the layer in one tap instead of working it out per pixel. The layer depends on
// where the sun is from the building's faces, so a bake holds only at the turn it was made at:
// while the building turns, or stands at another turn, it draws with BuildingShader (the same
// picture), and once it has held a new turn for kWaitFrames frames the bake starts again there.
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
    // The next rows of the bake at `turn`, from the first where the rows so far are of another.
    void BakeRows(const glm::mat3& turn);

    engine::Ref<engine::MeshRenderer> renderer_;
    std::unique_ptr<engine::RenderTexture> target_;
    std::unique_ptr<engine::Material> bake_;
    glm::mat3 bakedTurn_{1};  // of the rows [0, nextRow_)
    // The turn of the last frame, and how many frames it has held; no real turn is all zeros.
    glm::mat3 heldTurn_{0};
    int heldFrames_ = 0;
    int nextRow_ = 0;
    bool drawsBaked_ = false;
};

}  // namespace content
