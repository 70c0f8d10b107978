/*
 * Keeps the render scene's list of world texts in step with which of these components are enabled.
 */
#include "engine/render/world_text.h"

#include "engine/core/engine.h"
#include "engine/render/render_scene.h"

namespace engine {

void WorldText::OnEnable() {
    engine().Service<RenderScene>().worldTexts.Add(this);
}

void WorldText::OnDisable() {
    engine().Service<RenderScene>().worldTexts.Remove(this);
}

}  // namespace engine
