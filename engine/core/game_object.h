#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class World;

// A scene object: a name, a transform, components and children. The scene owns it; code keeps
// Refs. It is active in the hierarchy when it and every ancestor are active.
class GameObject : public Object {
public:
    // Makes an object in the loaded scene, under `parent` when given (local placement zero): in
    // the parent's world, else in the current engine's.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a transform of its own kind (a RectTransform for UI).
    template <class TransformT>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    std::string name;

    Transform* transform() const { return transform_; }
    std::string ObjectName() const override { return name; }
    World& world() const override { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs OnDisable (and ends hosted routines) or Awake/OnEnable down the hierarchy at once.
    void SetActive(bool value);

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its children depth first. Inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The build index of the scene the object belongs to; -1 once marked to survive scene loads.
    int scene() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    GameObject(std::string objectName, std::unique_ptr<Transform> transform);
    ~GameObject() override;

private:
    friend class World;
    friend class DestroyQueue;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool gone_ = false;  // destroyed; erased from the world at the end of the flush
    int scene_ = 0;
};

GameObject* CreateObjectWith(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform);

template <class TransformT>
GameObject* GameObject::CreateWith(std::string objectName, Transform* parent) {
    return CreateObjectWith(std::move(objectName), parent, std::make_unique<TransformT>());
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) {
            out.push_back(found);
        }
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) {
            out.push_back(found);
            if (firstOnly) {
                return;
            }
        }
    }
    for (int i = 0; i < transform_->childCount(); ++i) {
        transform_->GetChild(i)->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* found = t->gameObject()->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Component's lookups, here because they need GameObject whole.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
