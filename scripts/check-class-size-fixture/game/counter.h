/*
 * A running count, and a nested step with its own increment.
 */
#pragma once

namespace game {

class Counter {
public:
    struct Step {
        int by = 1;
        void Apply(int& value) const;
    };
    void Add();
    int count = 0;
};

using Step = Counter::Step;

}  // namespace game
