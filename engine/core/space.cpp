#include "engine/core/space.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
constexpr float kEpsilon = 1e-6f;

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    if (glm::length(axis) < kEpsilon) {
        return glm::quat(1, 0, 0, 0);
    }
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat EulerToQuaternion(glm::vec3 degrees) {
    return AngleAxis(degrees.y, kVectorUp) * AngleAxis(degrees.x, kVectorRight) *
           AngleAxis(degrees.z, kVectorForward);
}

glm::vec3 QuaternionToEuler(const glm::quat& rotation) {
    // With R = Ry Rx Rz: R12 = -sin x, R02 = sin y cos x, R22 = cos y cos x,
    // R10 = cos x sin z, R11 = cos x cos z. glm stores columns: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 1.0f - 1e-6f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: only the sum of y and z is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::length(forward) < kEpsilon) {
        return glm::quat(1, 0, 0, 0);
    }
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 right = glm::cross(up, f);
    if (glm::length(right) < kEpsilon) {
        // Up is parallel to forward: any up at right angles will do.
        right = glm::cross(std::abs(f.y) < 0.9f ? kVectorUp : kVectorForward, f);
    }
    right = glm::normalize(right);
    const glm::vec3 u = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

float Angle(glm::vec3 from, glm::vec3 to) {
    const float lengths = glm::length(from) * glm::length(to);
    if (lengths < kEpsilon) {
        return 0;
    }
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

}  // namespace engine
