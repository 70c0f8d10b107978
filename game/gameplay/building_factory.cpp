/*
 * Turns a district and building number into an asset path, instantiates the template found there,
 * places it under the building root and announces it on the hub. The two naming functions are
 * static and need no scene; a failed lookup ends Build before anything is created or announced.
 */
#include "game/gameplay/building_factory.h"

#include <fmt/format.h>

#include <string_view>

#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"

namespace game {

namespace {
// The leading "0" fills index 0, so district 1 reads "A" without subtracting one.
constexpr std::string_view kLetters = "0ABCDEFGHIJKLMNOP";
}  // namespace

BuildingFactory::BuildingFactory(int level_, int buildingIndex_, engine::Transform* buildingRoot_)
    : level(level_), buildingIndex(buildingIndex_), buildingRoot(buildingRoot_) {}

std::string BuildingFactory::GetLetter(int index) {
    if (index < 0 || index >= static_cast<int>(kLetters.size())) {
        return "";
    }
    return std::string(1, kLetters[static_cast<size_t>(index)]);
}

std::string BuildingFactory::TemplatePath(int level, int buildingIndex) {
    // A district outside the letters leaves a gap: 17 and 3 give "Room_/Bld__03".
    return fmt::format("Room_{0}/Bld_{0}_{1:02}", GetLetter(level), buildingIndex);
}

engine::GameObject* BuildingFactory::Build() {
    const std::string path = TemplatePath(level, buildingIndex);
    const auto buildingTemplate = engine::Assets::Find<engine::ObjectTemplate>(path);
    if (!buildingTemplate) {
        Debug::LogError("No building template at " + path, false);
        return nullptr;
    }
    engine::GameObject* building = engine::Instantiate(*buildingTemplate);
    building->transform()->SetParent(buildingRoot, true);
    // Set after parenting, so zero means the root's origin, not the world's.
    building->transform()->SetLocalPosition(glm::vec3(0));
    if (GameEventsController* hub = Services::hub()) {
        hub->NewBuildingAppear(building);
    }
    return building;
}

}  // namespace game
