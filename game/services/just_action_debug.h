#pragma once

#include "engine/engine.h"

namespace game {

// A debugging control: asks for a rewarded advert (logging "Ad success" or "Ad fail") and sends
// one sale report for 1_1. In dev builds the F9 key invokes it; release builds leave it to a
// control that calls DoAction.
class JustActionDebug : public engine::Behaviour {
public:
    static constexpr engine::KeyCode kKey = engine::KeyCode::F9;

    void DoAction();

protected:
    void Update() override;
};

}  // namespace game
