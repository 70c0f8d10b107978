#pragma once

#include <memory>

namespace engine {
struct ObjectTemplate;
}

namespace content {

// The district map "BuildingsSelector": the money at the top, the district's number, a panel of
// its six buildings, paging and open-district buttons under it and the rating button. Buttons,
// by name: "MapBuilding1" … "MapBuilding6" (the entries of the district shown), "MapPrevButton",
// "MapNextButton", "MapOpenDistrictButton", "MapRateButton".
std::shared_ptr<engine::ObjectTemplate> MapTemplate();
std::shared_ptr<engine::ObjectTemplate> SelectorPanelTemplate();
std::shared_ptr<engine::ObjectTemplate> SelectionElementTemplate();

}  // namespace content
