#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace engine {

class World;

namespace internal {
struct FramePhases;
}  // namespace internal

// A scene is a builder that creates its objects; the engine wakes them once the whole scene is
// built, in order of creation.
struct SceneDefinition {
    std::string name;
    std::function<void()> build;
};

// Scenes by build index: 0 the entry scene, 1 the game scene.
class SceneRegistry {
public:
    // Scenes are built in, and unloaded from, `world`.
    explicit SceneRegistry(World& world) : world_(world) {}
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    void Register(int buildIndex, SceneDefinition scene);
    bool Has(int buildIndex) const { return scenes_.count(buildIndex) > 0; }

    // Asks for a load at the end of the current frame; false for an unknown index.
    bool RequestLoad(int buildIndex);
    // Loads at once: every object not marked to survive goes, then the scene is built and woken.
    bool LoadNow(int buildIndex);

    int activeScene = -1;
    // Raised after a scene is built and woken, with its build index.
    Event<int> sceneLoaded;

private:
    friend struct internal::FramePhases;
    // Called by the frame step after the pending destroys.
    void RunRequestedLoad();

    World& world_;
    std::map<int, SceneDefinition> scenes_;
    std::optional<int> requested_;
};

struct SceneManager {
    static void LoadScene(int buildIndex);
    static int activeSceneIndex();
};

}  // namespace engine
