/*
 * Finds the scene's anchor container on first use and logs an error when one of its anchors is
 * missing.
 */
#include "game/app/scene_root_container.h"

#include "game/app/debug.h"

namespace game {

engine::Ref<SceneRootContainer> SceneRootContainer::instance;

SceneRootContainer* SceneRootContainer::Instance() {
    // Searches again once the kept container has been destroyed.
    if (!instance) {
        instance = engine::FindObjectOfType<SceneRootContainer>();
    }
    return instance.get();
}

void SceneRootContainer::OnEnable() {
    if (!_objectPositions.CheckMembers()) {
        Debug::LogError("Not all members are installed in " + gameObject()->name, false);
    }
}

}  // namespace game
