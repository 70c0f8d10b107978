#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;
class World;

// A world's destroys. Request marks an object and everything under it (or one component) at once,
// so that nothing of it starts or updates again, and queues it; Flush, at the end of the frame,
// takes what was asked: OnDisable for everything enabled, then OnDestroy for everything awoken,
// parents before children, then the objects go (children first) and every Ref to them reads
// null. Destroys that OnDestroy asks for are taken in the same flush, up to a bound. Unloading a
// scene and the world's end take objects down the same way, at once.
class DestroyQueue {
public:
    explicit DestroyQueue(World& world) : world_(world) {}

    void Request(Object* object);
    void Flush();
    // Every object that is not marked to survive scene loads, at once.
    void UnloadSceneObjects();
    // Every object, at once, and nothing left queued.
    void DestroyEverything();

private:
    void DestroyNow(GameObject* top);
    void DestroyComponentNow(Component* component);
    void EraseGone();
    template <class Which>
    void DestroyRootsNow(Which which);

    World& world_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    bool goneObjects_ = false;
};

// `top` and everything below it, parents before children.
std::vector<GameObject*> Subtree(GameObject* top);
// Refs to every component of `objects`, in their order.
std::vector<Ref<Component>> ComponentsOf(const std::vector<GameObject*>& objects);

}  // namespace engine
