/*
 * Switches a renderer between a shared material and its own copy, and keeps it listed in the scene
 * while enabled.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_scene.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    // drawMaterial prefers the own copy, so it has to go for the new material to show. References
    // from material() end here.
    own_.reset();
}

Material& MeshRenderer::material() {
    if (!own_) {
        own_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
    }
    return *own_;
}

void MeshRenderer::OnEnable() {
    engine().Service<RenderScene>().meshRenderers.Add(this);
}

void MeshRenderer::OnDisable() {
    engine().Service<RenderScene>().meshRenderers.Remove(this);
}

}  // namespace engine
