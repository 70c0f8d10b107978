#pragma once

#include <array>

#include "game/app/min_max.h"

namespace game {

// The game's fixed prices and sale factors. Districts and buildings count from 1.
class Economics {
public:
    // Row district - 1, column building - 1: the purchase price. A table, not a formula: it has
    // hand-made irregularities (district 12, building 4 is 671200).
    static inline const std::array<std::array<int, 6>, 12> buildingsCosts = {{
        {100, 150, 225, 338, 506, 759},
        {200, 300, 450, 675, 1013, 1519},
        {400, 600, 900, 1350, 2025, 3038},
        {800, 1200, 1800, 2700, 4050, 6075},
        {1600, 2400, 3600, 5400, 8100, 12150},
        {3200, 4800, 7200, 10800, 16200, 24300},
        {6400, 9600, 14400, 21600, 32400, 48600},
        {12800, 19200, 28800, 43200, 64800, 97200},
        {25600, 38400, 57600, 86400, 129600, 194400},
        {51200, 76800, 115200, 172800, 259200, 388800},
        {102400, 153600, 230400, 345600, 518400, 777600},
        {204800, 307200, 460800, 671200, 1036800, 1555200},
    }};

    // Element d - 1: the price of opening district d + 1 while the map shows district d. The last
    // one is never asked for: there is no district 13.
    static inline const std::array<int, 12> locationCost = {
        1139, 2278, 4556, 9113, 18225, 36450, 72900, 145800, 291600, 583200, 1166400, 2332800,
    };

    // Element q - 1: the range of the sale factor for offer quality q (1 "Bad", 2 "Average",
    // 3 "Fine", 4 the special offer).
    static inline const std::array<MinMax, 4> sellKoefs = {
        MinMax(0.7f, 0.9f),
        MinMax(1.2f, 1.4f),
        MinMax(1.5f, 1.6f),
        MinMax(2.0f, 2.3f),
    };

    // `_level` 1..12, `_houseNum` 1..6.
    static int GetPrice(int _level, int _houseNum);
    // A uniform draw from the shared random source within the quality's range, both ends
    // possible. `_offerQuality` 1..4.
    static float GetSellKoef(int _offerQuality);
};

}  // namespace game
