#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "content/buildings/building_descriptor.h"
#include "engine/core/object_template.h"

namespace engine {
class Engine;
class Material;
class Mesh;
}  // namespace engine

namespace content {

// "Room_B/Bld_B_03" for district 2, building 3 (both counted from 1).
std::string BuildingTemplatePath(int district, int building);

// The template of one building. Its root carries BuildingModel, BuildingControl, the mesh
// renderer with the building material, the mesh collider, the paintable surface (512 x 512) and
// the particle painter; its children are the two height marks, the two dirt effects (inactive)
// and a blob shadow. The mesh, the collider's triangles and tree and the mask's coverage are made
// once, on a worker thread from the moment the template is made, and shared by every copy; each
// copy gets its own mask.
std::shared_ptr<engine::ObjectTemplate> MakeBuildingTemplate(const BuildingDescriptor& descriptor);

// Registers the 72 building templates under BuildingTemplatePath. Each is made when first
// asked for, from its descriptor "buildings/Room_X/Bld_X_NN" in the mounted text folder; a
// missing or malformed descriptor is logged and leaves the path without a template. A copy of
// one building asks for the next one's template (in district order), so that its parts are
// ready by the time it is needed. The copy's building and the next one are in play; the parts of
// buildings that were in play before are let go of (copies still standing keep theirs).
void RegisterBuildings(engine::Engine& engine);

// What a picture of a building is drawn from: its mesh and blob shadow (the shadow's offset from
// the building's root), and what its washed look needs.
struct BuildingLook {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Mesh> shadow;
    glm::vec3 shadowOffset{0};
    std::shared_ptr<engine::Material> shadowMaterial;
    glm::vec4 grimeColor{0};
    float uvPerUnit = 0.1f;
};

// The look of the building at `district`, `building` (both from 1), from its registered
// template's parts, waiting for them while they are still being made; nothing when the building
// has no template.
std::optional<BuildingLook> LookOfBuilding(int district, int building);

// Lets go of the template (and so the parts) of a building that is not in play, so that it is
// made again when asked for; a building in play keeps it. Returns whether it was let go of.
bool ReleaseBuilding(int district, int building);

}  // namespace content
