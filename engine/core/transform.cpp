/*
 * Computes world placement by walking the parent chain on each call, and turns world values into
 * local ones when they are set. Nothing is cached, so a moved parent shows at once in its
 * children. SetParent keeps parent_ and the parent's children_ in step, refuses cycles, which
 * would make these walks endless, and then has the world refresh the hierarchy.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

glm::mat4 Transform::localToWorldMatrix() const {
    // Read from the right: scale applies first, then rotation, then translation, and the parent's
    // matrix after all three.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat world) {
    // Solves parent * local = world for the local rotation; normalizing keeps rounding errors from
    // building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    // A target at the object's own position gives a zero direction, for which LookRotation returns
    // identity, so the world rotation is reset.
    SetRotation(LookRotation(worldTarget - position(), worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this object, so it counts as its own child; SetParent relies on that to
    // refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_) {
        if (child->gameObject()->name == childName) {
            return child;
        }
    }
    return nullptr;
}

void Transform::Detach() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("cannot put an object under itself or its own child", gameObject());
        return;
    }
    // The world values are read while the old parent is still linked, because they are computed
    // from the chain that Detach breaks.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const int oldScene = gameObject()->scene();

    Detach();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        gameObject()->scene_ = oldScene;
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // World scale 2 under a parent scale of 4 gives a local scale of 0.5. Under a parent scale
        // of 0 no local value can restore the old one, so 0 is stored instead of dividing by zero.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    world().RefreshHierarchy(gameObject());
}

}  // namespace engine
