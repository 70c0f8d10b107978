#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Destroys may cause destroys (an OnDestroy that destroys another object); a chain longer than
// this is a mistake, not a game.
constexpr int kMaximumDestroyRounds = 64;

std::vector<GameObject*> Subtree(GameObject* top) {
    std::vector<GameObject*> out{top};
    for (size_t i = 0; i < out.size(); ++i) {
        Transform* t = out[i]->transform();
        for (int c = 0; c < t->childCount(); ++c) {
            out.push_back(t->GetChild(c)->gameObject());
        }
    }
    return out;
}

std::vector<Ref<Component>> ComponentsOf(const std::vector<GameObject*>& objects) {
    std::vector<Ref<Component>> out;
    for (GameObject* object : objects) {
        for (const auto& component : object->components()) {
            out.emplace_back(component.get());
        }
    }
    return out;
}
}  // namespace

World::~World() {
    DestroyEverything();
}

template <class F>
void World::Guarded(Component* component, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine_.log.Write(LogType::Exception, e.what(), component);
    } catch (...) {
        engine_.log.Write(LogType::Error, "unknown exception", component);
    }
}

GameObject* World::CreateObject(std::string name, Transform* parent,
                                std::unique_ptr<Transform> transform) {
    auto object = std::make_unique<GameObject>(std::move(name), std::move(transform));
    GameObject* raw = object.get();
    raw->world_ = this;
    raw->scene_ = currentScene;
    objects_.push_back(std::move(object));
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
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
        behaviours_.push_back(behaviour);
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
    GameObject* root = CreateObject(objectTemplate.name, nullptr, std::move(rootTransform));
    try {
        if (objectTemplate.build) {
            objectTemplate.build(*root);
        }
    } catch (const std::exception& e) {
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
        component->awoken_ = true;
        Guarded(component, [&] { component->Awake(); });
    }
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (!behaviour) {
        return;
    }
    const bool shouldLive = behaviour->awoken_ && behaviour->enabled_ &&
                            !behaviour->destroyRequested_ && object->activeInHierarchy();
    if (shouldLive && !behaviour->live_) {
        behaviour->live_ = true;
        Guarded(behaviour, [&] { behaviour->OnEnable(); });
    } else if (!shouldLive && behaviour->live_) {
        Disable(behaviour);
    }
    if (!object->activeInHierarchy()) {
        routines_.StopAll(behaviour);
    }
}

void World::Disable(Behaviour* behaviour) {
    if (!behaviour->live_) {
        return;
    }
    behaviour->live_ = false;
    Guarded(behaviour, [&] { behaviour->OnDisable(); });
}

void World::RefreshHierarchy(GameObject* object) {
    if (buildDepth_ > 0) {
        return;
    }
    for (const Ref<Component>& component : ComponentsOf(Subtree(object))) {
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
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (!gameObject->destroyRequested_) {
            // Marked now so that nothing of it starts or updates again before it goes.
            for (GameObject* doomed : Subtree(gameObject)) {
                doomed->destroyRequested_ = true;
                for (const auto& component : doomed->components()) {
                    component->destroyRequested_ = true;
                }
            }
            pendingObjectDestroys_.emplace_back(gameObject);
        }
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component || component->destroyRequested_) {
        return;
    }
    if (dynamic_cast<Transform*>(component)) {
        engine_.log.Write(LogType::Error,
                          "a transform cannot be destroyed; destroy its object instead",
                          component->gameObject());
        return;
    }
    component->destroyRequested_ = true;
    pendingComponentDestroys_.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    object->transform()->root()->gameObject()->scene_ = -1;
}

void World::FlushDestroys() {
    for (int round = 0; round < kMaximumDestroyRounds; ++round) {
        if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty()) {
            break;
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(pendingObjectDestroys_);
        for (const Ref<GameObject>& object : objects) {
            if (object) {
                DestroyNow(object);
            }
        }
        std::vector<Ref<Component>> components;
        components.swap(pendingComponentDestroys_);
        for (const Ref<Component>& component : components) {
            if (component) {
                DestroyComponentNow(component);
            }
        }
        EraseGone();
    }
    std::erase(behaviours_, nullptr);
}

void World::DestroyNow(GameObject* top) {
    const std::vector<GameObject*> subtree = Subtree(top);
    const std::vector<Ref<Component>> components = ComponentsOf(subtree);
    for (GameObject* object : subtree) {
        object->destroyRequested_ = true;
    }
    for (const Ref<Component>& component : components) {
        component->destroyRequested_ = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            Disable(behaviour);
            routines_.StopAll(behaviour);
        }
    }
    for (const Ref<Component>& component : components) {
        if (component && component->awoken_) {
            Guarded(component, [&] { component->OnDestroy(); });
        }
    }
    top->transform()->Detach();
    for (GameObject* object : subtree) {
        for (const auto& component : object->components()) {
            ForgetBehaviour(component.get());
        }
        object->gone_ = true;
    }
    goneObjects_ = true;
}

void World::DestroyComponentNow(Component* component) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        Disable(behaviour);
        routines_.StopAll(behaviour);
    }
    if (component->awoken_) {
        Guarded(component, [&] { component->OnDestroy(); });
    }
    ForgetBehaviour(component);
    auto& list = component->gameObject_->components_;
    std::erase_if(list, [component](const auto& c) { return c.get() == component; });
}

void World::ForgetBehaviour(Component* component) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        std::replace(behaviours_.begin(), behaviours_.end(), behaviour,
                     static_cast<Behaviour*>(nullptr));
    }
}

void World::EraseGone() {
    if (!goneObjects_) {
        return;
    }
    goneObjects_ = false;
    // Children go first, so that nothing of a parent is gone while a child's destructor runs.
    std::vector<std::unique_ptr<GameObject>> dying;
    std::vector<std::unique_ptr<GameObject>> living;
    for (auto& object : objects_) {
        (object->gone_ ? dying : living).push_back(std::move(object));
    }
    objects_ = std::move(living);
    std::reverse(dying.begin(), dying.end());
    dying.clear();
}

void World::RunStarts() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && !b->destroyRequested_ && !b->started_) {
            b->started_ = true;
            Guarded(b, [&] { b->Start(); });
        }
    }
}

template <class Call>
void World::ForEachRunning(Call call) {
    // Behaviours added meanwhile wait for the next frame; destroyed ones leave a null behind.
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && !b->destroyRequested_ && b->started_) {
            Guarded(b, [&] { call(b); });
        }
    }
}

void World::RunFixedUpdates() {
    ForEachRunning([](Behaviour* b) { b->FixedUpdate(); });
}

void World::RunUpdates() {
    ForEachRunning([](Behaviour* b) { b->Update(); });
}

void World::RunLateUpdates() {
    ForEachRunning([](Behaviour* b) { b->LateUpdate(); });
}

void World::SendApplicationFocus(bool hasFocus) {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && !b->destroyRequested_) {
            Guarded(b, [&] { b->OnApplicationFocus(hasFocus); });
        }
    }
}

void World::UnloadSceneObjects() {
    std::vector<Ref<GameObject>> roots;
    for (const auto& object : objects_) {
        if (!object->transform()->parent() && object->scene_ != -1 && !object->gone_) {
            roots.emplace_back(object.get());
        }
    }
    for (const Ref<GameObject>& root : roots) {
        if (root && !root->gone_) {
            DestroyNow(root);
        }
    }
    EraseGone();
    FlushDestroys();
}

void World::DestroyEverything() {
    for (int round = 0; round < kMaximumDestroyRounds && !objects_.empty(); ++round) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& object : objects_) {
            if (!object->transform()->parent() && !object->gone_) {
                roots.emplace_back(object.get());
            }
        }
        for (const Ref<GameObject>& root : roots) {
            if (root && !root->gone_) {
                DestroyNow(root);
            }
        }
        EraseGone();
    }
    pendingObjectDestroys_.clear();
    pendingComponentDestroys_.clear();
    behaviours_.clear();
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent,
                        bool worldPositionStays) {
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
