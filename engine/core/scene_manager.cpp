/*
 * Keeps scene builders by build index and swaps the world's contents from one to another. A
 * request only records an index, which RunRequestedLoad later hands to LoadNow, so the objects of
 * the running frame stay until then. A second request before that replaces the first.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void SceneRegistry::Register(int buildIndex, SceneDefinition scene) {
    scenes_[buildIndex] = std::move(scene);
}

bool SceneRegistry::RequestLoad(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("there is no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    requested_ = buildIndex;
    return true;
}

bool SceneRegistry::LoadNow(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        Log::Error("there is no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    World& world = world_;
    world.UnloadSceneObjects();
    activeScene = buildIndex;
    world.currentScene = buildIndex;
    world.BeginBuild();
    try {
        if (it->second.build) {
            it->second.build();
        }
    } catch (const std::exception& e) {
        // A builder that throws leaves a partly built scene: EndBuild and sceneLoaded still run,
        // and the result is still true.
        Log::Exception(e);
    }
    world.EndBuild();
    sceneLoaded.Invoke(buildIndex);
    return true;
}

void SceneRegistry::RunRequestedLoad() {
    if (!requested_) {
        return;
    }
    const int index = *requested_;
    // Cleared before the load, so that a request made by the builder or a sceneLoaded listener is
    // kept for the next run.
    requested_.reset();
    LoadNow(index);
}

void SceneManager::LoadScene(int buildIndex) {
    Engine::Get().scenes.RequestLoad(buildIndex);
}
int SceneManager::activeSceneIndex() {
    return Engine::Get().scenes.activeScene;
}

}  // namespace engine
