#pragma once

#include <algorithm>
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
// the building is sprayed) into a texture, kTexelsPerFrame a frame once the building has held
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
    // Texels a bake draws a frame: for the largest bake a millisecond or so on two cores
    // drawing in software, for about half a second.
    static constexpr int kTexelsPerFrame = 32 * 1024;
    static constexpr int kWaitFrames = 6;
    // Texels a side of the bake for a screen of `width` x `height` pixels: about a texel a
    // screen pixel for a building filling the screen's shorter side, whichever of 512 (1 MB)
    // and 1024 (4 MB; no depth buffer) is nearer to that side.
    static constexpr int SizeFor(int width, int height) {
        // 724 is half way from 512 to 1024 as powers of two go.
        return std::min(width, height) > 724 ? 1024 : 512;
    }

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
    std::unique_ptr<engine::RenderTexture> target_;  // SizeFor the screen when it first bakes
    std::unique_ptr<engine::Material> bake_;
    glm::mat3 bakedTurn_{1};  // of the rows [0, nextRow_)
    // The turn of the last frame, and how many frames it has held; no real turn is all zeros.
    glm::mat3 heldTurn_{0};
    int heldFrames_ = 0;
    int nextRow_ = 0;
    bool drawsBaked_ = false;
};

}  // namespace content
