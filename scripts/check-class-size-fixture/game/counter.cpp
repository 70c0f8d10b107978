/*
 * Raises a count by four, and a caller's value by repeated steps.
 */
#include "game/counter.h"

namespace game {

void Counter::Add() {
    count += 1;
    count += 1;
    count += 1;
    count += 1;
}

// Defined through the alias, for Counter::Step.
void Step::Apply(int& value) const {
    // With the default `by`, fifteen additions turn 0 into 15.
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
    value += by;
}

}  // namespace game
