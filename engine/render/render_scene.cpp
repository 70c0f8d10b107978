/*
 * Keeps the scene's components sorted by their object's instance id, then their own, so the order
 * does not depend on when each was enabled. Every list holds two parallel arrays, one with the
 * keys for searching and one with the bare pointers; both must change together.
 */
#include "engine/render/render_scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"

namespace engine {

namespace {
// Where a component stands in the world's order.
std::pair<uint64_t, uint64_t> OrderOf(const Component* component) {
    // The ids must be the same at Add and Remove, or the search misses the entry.
    return {component->gameObject()->GetInstanceID(), component->GetInstanceID()};
}
}  // namespace

template <class T>
void RenderScene::List<T>::Add(T* item) {
    const auto key = OrderOf(item);
    auto at = std::lower_bound(keyed_.begin(), keyed_.end(), key,
                               [](const auto& entry, const auto& k) { return entry.first < k; });
    if (at != keyed_.end() && at->second == item) {
        return;
    }
    // Comes before the insert into keyed_, which would invalidate `at`.
    items_.insert(items_.begin() + (at - keyed_.begin()), item);
    keyed_.insert(at, {key, item});
}

template <class T>
void RenderScene::List<T>::Remove(T* item) {
    const auto at =
        std::lower_bound(keyed_.begin(), keyed_.end(), OrderOf(item),
                         [](const auto& entry, const auto& k) { return entry.first < k; });
    if (at == keyed_.end() || at->second != item) {
        return;
    }
    items_.erase(items_.begin() + (at - keyed_.begin()));
    keyed_.erase(at);
}

// The member bodies are visible only here, so each listed type needs its instantiation.
template class RenderScene::List<Camera>;
template class RenderScene::List<Light>;
template class RenderScene::List<MeshRenderer>;
template class RenderScene::List<WorldText>;

}  // namespace engine
