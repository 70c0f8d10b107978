#pragma once

#include <memory>

namespace engine {
struct ObjectTemplate;
}

namespace content {

// The beat of a district opening over the map ("DistrictOpening", game::DistrictOpening): a
// sweep of light and a shower of confetti, none of it taking taps.
std::shared_ptr<engine::ObjectTemplate> DistrictOpeningTemplate();

}  // namespace content
