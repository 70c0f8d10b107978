/*
 * Steps the joined tweens through a hook that the constructor adds to the engine's tween phase.
 */
#include "engine/core/tween_system.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
    engine.hooks.tweens.push_back([this] { StepAll(); });
}

void TweenSystem::Remove(Tweened* tween) {
    // Blanks the slot instead of erasing it, so the indices of a running StepAll stay valid.
    std::replace(tweens_.begin(), tweens_.end(), tween, static_cast<Tweened*>(nullptr));
}

void TweenSystem::StepAll() {
    // Fixed up front, so tweens added during the loop are left out.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Tweened* tween = tweens_[i]) {
            tween->StepTween(engine_.time);
        }
    }
    std::erase(tweens_, nullptr);
}

}  // namespace engine
