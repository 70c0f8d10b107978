#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

// Builds one building: the packaged template of (district, building) goes under the building
// root, at its origin, and the hub hears of it before Build returns. Made for one build.
class BuildingFactory {
public:
    // `level` is the district and `buildingIndex` the building within it, both counted from 1;
    // `buildingRoot` is the parent of the new building (the scene's buildingsRoot).
    BuildingFactory(int level, int buildingIndex, engine::Transform* buildingRoot);

    // The new building's root object, returned after the subscribers of OnNewBuildingAppearEvent
    // have run with it. A template missing from the packaged assets is a packaging fault: it is
    // logged as an error naming the path, and there is no building (nullptr, nothing raised).
    engine::GameObject* Build();

    // The character at `index` of "0ABCDEFGHIJKLMNOP": district 1 is "A", 12 is "L", 0 is "0".
    // Only 0 to 16 have one; any other index gives an empty text.
    static std::string GetLetter(int index);
    // "Room_{letter}/Bld_{letter}_{building, two digits at least}": Room_B/Bld_B_03.
    static std::string TemplatePath(int level, int buildingIndex);

private:
    int level;
    int buildingIndex;
    engine::Ref<engine::Transform> buildingRoot;
};

}  // namespace game
