#pragma once

#include <vector>

namespace content {

struct BuildingLayout;
struct FrontWindow;

// What is fixed to the facade and stands out from it: each casts the wall behind it out of the
// counted share (the jets cannot reach it) and counts its own front instead.

// A box of flowers under each of the windows when the descriptor asks for them, except where a
// balcony would hide it. Its front takes the place of the wall it covers in the facade's chart.
void AddWindowBoxes(BuildingLayout& house, const std::vector<FrontWindow>& windows);

// The balconies from the second floor up, centred on the facade: a slab and a railing.
void AddBalconies(BuildingLayout& house);

// A striped canopy over the ground floor when the descriptor has one: its slope and valance
// count, the wall behind not.
void AddAwning(BuildingLayout& house);

}  // namespace content
