#pragma once

namespace content {

struct BuildingLayout;

// The roof of the descriptor's kind over the body: a gable or hip roof's slopes with their
// undersides, fascias and the strip under the front eave; a mansard's four slopes and flat cap;
// a flat roof's slab. The front slope (or the flat roof's front edge, which continues the facade's
// chart) counts; the part of the facade the eaves hide is marked hidden. A gable sets the side
// walls' gable height. Call before the facade is drawn.
void AddRoof(BuildingLayout& house);

// The chimney on the back slope of a pitched or mansard roof, when the building has one, and
// where stink rises from: its top, or above the roof without one.
void AddChimney(BuildingLayout& house);

}  // namespace content
