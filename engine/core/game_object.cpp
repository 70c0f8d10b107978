/*
 * Builds and tears down scene objects and answers questions that depend on their ancestors.
 * Creation goes through a World, which also handles activation and attaching components, while
 * active state and scene are found by walking up the transforms.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(std::string objectName, std::unique_ptr<Transform> transform)
    : name(std::move(objectName)), transform_(transform.get()) {
    // The raw pointer was taken in the initializer list, before this move. The transform thus
    // becomes components_[0], which the destructor relies on.
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // The transform goes last: other components may still look at it while they go.
    while (components_.size() > 1) {
        components_.pop_back();
    }
}

GameObject* CreateObjectWith(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform) {
    World& world = parent ? parent->world() : Engine::Get().world;
    return world.CreateObject(std::move(name), parent, std::move(transform));
}

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    return CreateObjectWith(std::move(objectName), parent, std::make_unique<Transform>());
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    world_->SetActive(this, value);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    return world_->Attach(this, std::move(component));
}

// Reads the root's value, so a child follows its root whatever its own scene_ holds.
int GameObject::scene() const {
    return transform_->root()->gameObject()->scene_;
}

}  // namespace engine
