#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/space.h"

namespace engine {

// Placement of a scene object relative to its parent, and the hierarchy itself. World values are
// computed from the chain of parents when asked. Conventions: engine/core/space.h.
class Transform : public Component {
public:
    Transform() = default;

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 value) { localPosition_ = value; }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat value) { localRotation_ = glm::normalize(value); }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 value) { localScale_ = value; }
    void SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = EulerToQuaternion(degrees); }

    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const;
    void SetRotation(glm::quat world);
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuaternion(degrees)); }
    // The world scale, ignoring any shear that rotated parents with uneven scale would add.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * kVectorForward; }
    glm::vec3 up() const { return rotation() * kVectorUp; }
    glm::vec3 right() const { return rotation() * kVectorRight; }
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = kVectorUp);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Moves the object under `newParent` (nullptr: to the top of its scene). With
    // `worldPositionStays` its world placement is kept, else its local placement. Refuses (with
    // an error entry) to put an object under itself or its own descendant.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    // A direct child by name; nullptr when there is none.
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform* other) const;

private:
    friend class World;
    friend class DestroyQueue;
    void Detach();

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
