#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

// Where a moving point first met a collider: world point and normal, the surface UV (for
// triangle meshes; zero for boxes) and how far along the segment, 0..1.
struct RayHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    glm::vec2 uv{0};
    float fraction = 0;
};

// Something particles bounce off or stop at. Colliders live in the scene's collision set while
// they are enabled and active.
class Collider : public Behaviour {
public:
    // The first hit on the segment from `from` to `to` (world space), if any.
    virtual std::optional<RayHit> Cast(glm::vec3 from, glm::vec3 to) const = 0;
    // Takes the object's placement for the casts that follow (once per physics step).
    void CachePlacement();

protected:
    glm::vec3 ToLocal(glm::vec3 world) const { return glm::vec3(toLocal_ * glm::vec4(world, 1)); }
    glm::vec3 ToWorld(glm::vec3 local) const { return glm::vec3(toWorld_ * glm::vec4(local, 1)); }
    glm::vec3 DirectionToWorld(glm::vec3 local) const {
        return glm::vec3(toWorld_ * glm::vec4(local, 0));
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::mat4 toLocal_{1};
    glm::mat4 toWorld_{1};
};

// An axis-aligned box in the object's own space.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};
    std::optional<RayHit> Cast(glm::vec3 from, glm::vec3 to) const override;
};

// Triangles in the object's own space, each corner with a UV, with a bounding volume tree so a
// cast costs about the logarithm of the triangle count.
class MeshCollider : public Collider {
public:
    struct Triangle {
        glm::vec3 a, b, c;
        glm::vec2 uvA, uvB, uvC;
    };
    // The triangles with their tree, made once and shared by every collider of that shape.
    class Shape {
    public:
        explicit Shape(std::vector<Triangle> triangles);
        const std::vector<Triangle>& triangles() const { return triangles_; }

    private:
        friend class MeshCollider;
        struct Node {
            glm::vec3 min, max;
            int first = 0;  // leaf: first triangle index; inner: left child
            int count = 0;  // leaf: triangle count; inner: 0
            int right = 0;
        };
        int Build(int first, int count);
        std::vector<Triangle> triangles_;
        std::vector<Node> nodes_;
    };
    // A shape of this collider's own.
    void SetTriangles(std::vector<Triangle> triangles);
    void SetShape(std::shared_ptr<const Shape> shape) { shape_ = std::move(shape); }
    const std::vector<Triangle>& triangles() const;
    std::optional<RayHit> Cast(glm::vec3 from, glm::vec3 to) const override;

private:
    std::shared_ptr<const Shape> shape_;
};

// The colliders of the running scene (Engine::Service<CollisionWorld>()).
class CollisionWorld {
public:
    void Add(Collider* collider) { colliders_.push_back(collider); }
    void Remove(Collider* collider) { std::erase(colliders_, collider); }
    // Every collider takes its placement for this physics step.
    void BeginStep();
    // The nearest hit over every collider, with the collider it belongs to.
    std::optional<std::pair<RayHit, Collider*>> Cast(glm::vec3 from, glm::vec3 to) const;

private:
    std::vector<Collider*> colliders_;
};

}  // namespace engine
