/*
 * Looks up prices and draws sale factors from the header's tables, turning numbers that count from
 * 1 into indexes from 0.
 */
#include "game/state/economics.h"

#include <cassert>

#include "engine/engine.h"

namespace game {

int Economics::GetPrice(int _level, int _houseNum) {
    assert(_level >= 1 && _level <= 12 && _houseNum >= 1 && _houseNum <= 6);
    // at() still throws on a bad index where NDEBUG removes the assert.
    return buildingsCosts.at(static_cast<size_t>(_level - 1))
        .at(static_cast<size_t>(_houseNum - 1));
}

float Economics::GetSellKoef(int _offerQuality) {
    assert(_offerQuality >= 1 && _offerQuality <= 4);
    const MinMax& range = sellKoefs.at(static_cast<size_t>(_offerQuality - 1));
    return engine::Random::Range(range.min, range.max);
}

}  // namespace game
