#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Component;
}

namespace app {

// Whether the component's object is shown; a missing component is not.
bool Shown(const engine::Component* c);

// The open sale screens for `state.screens`, one object each, appended to `screens`:
//   {"offer": {"number", "quality", "offer", "bought", "money", "summary", "profit"}} the offer
//             window shown (number 1-3, 4 the special offer; before the first window only
//             "number" and "shown": false)
//   {"map": {"district", "money", "buildings": [{"name", "look", "price", "profit"}],
//            "openDistrict": {"price", "byAdvert"} or null, "prev", "next", "rate"}}
//   {"InfoWindow": {"header", "content", "closing"}} and any other modal window, by its name
void AddSaleScreens(nlohmann::ordered_json& screens);

}  // namespace app
