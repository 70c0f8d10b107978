#pragma once

#include <memory>
#include <string>

#include "content/buildings/building_descriptor.h"
#include "engine/core/object_template.h"

namespace engine {
class Engine;
}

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
// ready by the time it is needed.
void RegisterBuildings(engine::Engine& engine);

}  // namespace content
