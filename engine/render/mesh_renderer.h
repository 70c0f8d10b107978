#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform, while enabled and active.
class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<Mesh> mesh;

    // The material several renderers may share. Changing it changes all of them.
    std::shared_ptr<Material> sharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own material: on first use a copy of the shared one is made and used from
    // then on, so setting a parameter here changes this object only.
    Material& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }

    // What the renderer draws with: the own copy when there is one, else the shared material.
    const Material* drawMaterial() const { return own_ ? own_.get() : shared_.get(); }

    // Objects on a layer a camera does not show are skipped by it (render-to-texture scenes).
    int layer = 0;

protected:
    // Joins (and leaves) the scene the renderer draws.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> own_;
};

}  // namespace engine
