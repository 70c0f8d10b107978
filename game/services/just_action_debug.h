#pragma once

#include "engine/engine.h"

namespace game {

// A debugging control: asks for a rewarded advert (logging "Ad success" or "Ad fail") and sends
// one sale report for 1_1, invoked by the F9 key and the developer's panel. It exists in dev
// builds only (kInThisBuild): its report would count as a real sale in a shipped game's figures.
class JustActionDebug : public engine::Behaviour {
public:
    static constexpr engine::KeyCode kKey = engine::KeyCode::F9;
#ifdef NDEBUG
    static constexpr bool kInThisBuild = false;
#else
    static constexpr bool kInThisBuild = true;
#endif

    void DoAction();

protected:
    void Update() override;
};

}  // namespace game
