#pragma once

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace engine {

// Simple meshes centred on their local origin, with flat normals and one colour, for test
// scenes, placeholders and procedural content.
namespace primitives {

// A box of `size`, centred on the origin.
Mesh Box(glm::vec3 size, glm::vec4 color = glm::vec4(1));
// A flat square in the x-z plane facing up, `size` on each side.
Mesh Plane(float size, glm::vec4 color = glm::vec4(1));
// A quad in the x-y plane facing the camera (towards -z), `width` × `height`; UVs with v from
// the top, as sprites use them.
Mesh Quad(float width, float height, glm::vec4 color = glm::vec4(1));
// An upright cylinder standing on the origin: `segments` sides, capped at both ends.
Mesh Cylinder(float radius, float height, int segments, glm::vec4 color = glm::vec4(1));
// A four-sided roof: a prism along x over a `width` × `depth` base, `height` tall.
Mesh GableRoof(float width, float depth, float height, glm::vec4 color = glm::vec4(1));

}  // namespace primitives

}  // namespace engine
