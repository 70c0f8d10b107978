/*
 * Keeps the scene's objects in creation order and drives Awake, OnEnable and OnDisable.
 * CreateObject and Attach link a new piece in, then hand it to Refresh at once or, during a build,
 * put it on the waiting list that the outermost EndBuild works through. SetActive and SetEnabled
 * change a flag and let Refresh compare the wanted state with what was already called. Destruction
 * and unloading pass to the destroy queue, and focus changes to the roster.
 */
#include "engine/core/world.h"

#include "engine/core/engine.h"
#include "engine/core/guarded_call.h"
#include "engine/core/log.h"

namespace engine {

World::World(Engine& engine, RoutineScheduler& routines)
    : engine_(engine), routines_(routines), roster_(engine.log), destroys_(*this) {}

World::~World() {
    // Runs in the destructor body because the queue, the roster and the objects are still alive
    // here.
    DestroyEverything();
}

GameObject* World::CreateObject(std::string name, Transform* parent,
                                std::unique_ptr<Transform> transform) {
    auto object = std::make_unique<GameObject>(std::move(name), std::move(transform));
    GameObject* raw = object.get();
    raw->world_ = this;
    raw->scene_ = currentScene;
    objects_.push_back(std::move(object));
    // The link comes before Refresh, so an inactive parent already holds back the new transform's
    // Awake.
    if (parent) {
        raw->transform()->parent_ = parent;
        parent->children_.push_back(raw->transform());
    }
    if (buildDepth_ > 0) {
        pendingWake_.emplace_back(raw->transform());
    } else {
        Refresh(raw->transform());
    }
    return raw;
}

Component* World::Attach(GameObject* object, std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = object;
    object->components_.push_back(std::move(component));
    // A behaviour joins the roster before its own Awake, even if inactive or disabled, so one
    // attached from within that Awake comes after it.
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
        roster_.Add(behaviour);
    }
    if (buildDepth_ > 0) {
        pendingWake_.emplace_back(raw);
    } else {
        Refresh(raw);
    }
    return raw;
}

GameObject* World::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                               bool worldPositionStays) {
    BeginBuild();
    std::unique_ptr<Transform> rootTransform = objectTemplate.makeRootTransform
                                                   ? objectTemplate.makeRootTransform()
                                                   : std::make_unique<Transform>();
    // The root starts without a parent and is attached after build, still inside the build
    // bracket, so waking sees the final hierarchy.
    GameObject* root = CreateObject(objectTemplate.name, nullptr, std::move(rootTransform));
    try {
        if (objectTemplate.build) {
            objectTemplate.build(*root);
        }
    } catch (const std::exception& e) {
        // A root whose build threw a std::exception is still parented, woken and returned, with
        // whatever was built so far.
        engine_.log.Write(LogType::Exception, e.what(), root);
    }
    if (parent) {
        root->transform()->SetParent(parent, worldPositionStays);
    }
    EndBuild();
    return root;
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    if (--buildDepth_ > 0) {
        return;
    }
    std::vector<Ref<Component>> waking;
    // Awake may itself instantiate. The depth is already 0, so that inner build fills the emptied
    // member list and wakes it fully without disturbing this loop.
    waking.swap(pendingWake_);
    for (const Ref<Component>& component : waking) {
        if (component) {
            Refresh(component);
        }
    }
}

void World::Refresh(Component* component) {
    if (buildDepth_ > 0 || component->destroyRequested_) {
        return;
    }
    GameObject* object = component->gameObject_;
    if (!component->awoken_ && object->activeInHierarchy()) {
        // Set before the call, so a Refresh started from inside Awake cannot call it twice; live_
        // below follows the same rule.
        component->awoken_ = true;
        GuardedCall(engine_.log, component, [&] { component->Awake(); });
    }
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (!behaviour) {
        return;
    }
    // Worked out after Awake, which may have disabled, deactivated or destroyed its own behaviour.
    const bool shouldLive = behaviour->awoken_ && behaviour->enabled_ &&
                            !behaviour->destroyRequested_ && object->activeInHierarchy();
    if (shouldLive && !behaviour->live_) {
        behaviour->live_ = true;
        GuardedCall(engine_.log, behaviour, [&] { behaviour->OnEnable(); });
    } else if (!shouldLive && behaviour->live_) {
        Disable(behaviour);
    }
    // Disabling alone does not get here: a disabled behaviour on an active object keeps its
    // routines.
    if (!object->activeInHierarchy()) {
        routines_.StopAll(behaviour);
    }
}

void World::Disable(Behaviour* behaviour) {
    if (!behaviour->live_) {
        return;
    }
    behaviour->live_ = false;
    GuardedCall(engine_.log, behaviour, [&] { behaviour->OnDisable(); });
}

void World::RefreshHierarchy(GameObject* object) {
    if (buildDepth_ > 0) {
        return;
    }
    for (const Ref<Component>& component : ComponentsOf(Subtree(object))) {
        // A hook run earlier in the loop may have removed a later component, whose Ref then reads
        // null.
        if (component) {
            Refresh(component);
        }
    }
}

void World::SetActive(GameObject* object, bool active) {
    if (object->activeSelf_ == active) {
        return;
    }
    object->activeSelf_ = active;
    RefreshHierarchy(object);
}

void World::SetEnabled(Behaviour* behaviour, bool enabled) {
    if (behaviour->enabled_ == enabled) {
        return;
    }
    behaviour->enabled_ = enabled;
    Refresh(behaviour);
}

void World::Destroy(Object* object) {
    destroys_.Request(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    // The mark goes on the root, so marking a nested object marks the whole tree it hangs in.
    object->transform()->root()->gameObject()->scene_ = -1;
}

void World::SendApplicationFocus(bool hasFocus) {
    roster_.SendApplicationFocus(hasFocus);
}

void World::UnloadSceneObjects() {
    destroys_.UnloadSceneObjects();
}

void World::DestroyEverything() {
    destroys_.DestroyEverything();
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                        bool worldPositionStays) {
    // A parent decides the world, so the current engine is only asked when there is none.
    World& world = parent ? parent->world() : Engine::Get().world;
    return world.Instantiate(objectTemplate, parent, worldPositionStays);
}
void Destroy(Object* object) {
    if (object) {
        object->world().Destroy(object);
    }
}
void DontDestroyOnLoad(GameObject* object) {
    object->world().DontDestroyOnLoad(object);
}

}  // namespace engine
