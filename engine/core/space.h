#pragma once

// The game's space, stated once for the whole engine:
//
//   World space is left-handed: x right, y up, z forward (away from the camera).
//   Rotations are unit quaternions; the product a * b applies b first, in the object's own axes.
//   Euler angles are degrees, applied about z, then x, then y:  q = Ry * Rx * Rz.
//   A look rotation turns its z axis along the forward direction and keeps its y axis as close to
//   the up direction as that allows.
//   Screen pixels have the origin at the bottom-left corner, y up; the main camera maps them to
//   the world with x to the right and y up on the screen.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline constexpr glm::vec3 kVectorRight{1, 0, 0};
inline constexpr glm::vec3 kVectorUp{0, 1, 0};
inline constexpr glm::vec3 kVectorForward{0, 0, 1};

// Rotation from Euler angles in degrees (z, then x, then y).
glm::quat EulerToQuaternion(glm::vec3 degrees);
// The Euler angles of a rotation, each in [0, 360).
glm::vec3 QuaternionToEuler(const glm::quat& rotation);
// Rotation whose z axis points along `forward`; identity for a zero forward.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = kVectorUp);
// Rotation of `degrees` about `axis`.
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// The unsigned angle between two directions in degrees, 0 to 180; 0 when either is zero.
float Angle(glm::vec3 from, glm::vec3 to);

}  // namespace engine
