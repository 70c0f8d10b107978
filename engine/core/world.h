#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour_roster.h"
#include "engine/core/destroy_queue.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"

namespace engine {

class Engine;
class RoutineScheduler;

namespace internal {
struct FramePhases;
}  // namespace internal

// Owns every scene object and runs their lifecycle:
//   - a component created on an active object gets Awake, then OnEnable, before AddComponent (or
//     the Instantiate or scene load that made it) returns; on an inactive one, when it activates;
//   - Destroy takes effect at the end of the frame (DestroyQueue has the order);
//   - deactivating an object ends the routines its behaviours host.
// The frame's calls on behaviours go through its BehaviourRoster.
class World {
public:
    // Part of `engine`, whose objects it holds (they reach it through their world); routines
    // hosted by behaviours end through `routines` when their hosts go.
    World(Engine& engine, RoutineScheduler& routines);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& engine() const { return engine_; }

    GameObject* CreateObject(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform);
    Component* Attach(GameObject* object, std::unique_ptr<Component> component);

    GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                            bool worldPositionStays);
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    void SetActive(GameObject* object, bool active);
    void SetEnabled(Behaviour* behaviour, bool enabled);
    // Brings the lifecycle of an object and its children in line with their active state.
    void RefreshHierarchy(GameObject* object);

    // Objects created between these two calls get their Awake and OnEnable at the outer EndBuild,
    // in order of creation: a template or a scene is whole before any of it wakes.
    void BeginBuild();
    void EndBuild();

    void SendApplicationFocus(bool hasFocus);
    // Destroys at once every object that is not marked to survive scene loads.
    void UnloadSceneObjects();
    void DestroyEverything();

    // The scene new objects join.
    int currentScene = 0;

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

private:
    // The frame phases (internal/frame_phases.h) call the roster and the destroys directly.
    friend struct internal::FramePhases;
    friend class DestroyQueue;

    void Refresh(Component* component);
    void Disable(Behaviour* behaviour);

    Engine& engine_;
    RoutineScheduler& routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    BehaviourRoster roster_;
    DestroyQueue destroys_;
    std::vector<Ref<Component>> pendingWake_;
    int buildDepth_ = 0;
};

template <class T>
T* World::FindObjectOfType() const {
    for (const auto& object : objects_) {
        if (!object->IsDestroyRequested() && object->activeInHierarchy()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
        if (!object->IsDestroyRequested() && object->activeInHierarchy()) {
            for (T* found : object->GetComponents<T>()) {
                out.push_back(found);
            }
        }
    }
    return out;
}

// Game-facing shorthands: Instantiate builds in the parent's world, or without one in the current
// engine's; the others act in the world of the object they are given.
GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr,
                        bool worldPositionStays = false);
void Destroy(Object* object);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine
