#pragma once

namespace content {

struct BuildingLayout;

// What stands on a flat roof: the crown the descriptor names (a set-back storey, corner towers
// or two receding steps) and the antenna on top of it. Nothing on other roofs. None of it counts
// towards the cleaning: it stands above the top mark, where the jets reach it only from below.
void AddCrownAndAntenna(BuildingLayout& house);

}  // namespace content
