#include "engine/core/engine.h"
#include "engine/core/tween_system.h"
#include "engine/particles/collider.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {

// The systems above the core, made once with the engine in a fixed order; those that take part
// in the frame hook into their phases as they are made (see FrameHooks for the phases' order).
void Engine::InstallSystems() {
    // Colliders, placed for each physics step by the particle system.
    SetService(std::make_shared<CollisionWorld>());
    // Value tweens: the tween phase.
    SetService(std::make_shared<TweenSystem>(*this));
    // Emitters: the physics step, then the particle draw list in the particles phase.
    SetService(std::make_shared<ParticleSystem>(*this));
    // Canvases: animators, layout, pointer events and the UI draw list in the UI phase.
    SetService(std::make_shared<ui::UiSystem>(*this));
    // The render phase: the null renderer until a back end installs its own.
    Renderer::Hook(*this);
}

}  // namespace engine
