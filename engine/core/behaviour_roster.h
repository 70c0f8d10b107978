#pragma once

#include <vector>

namespace engine {

class Behaviour;
class LogSystem;

// A world's behaviours in order of creation, and the calls the frame makes on them in that
// order. A call reaches only behaviours that are enabled, active and not destroyed; Start once
// each, before the first of the others. Behaviours added while a call runs wait for the next one;
// a destroyed one leaves a null behind until the end of the frame's destroys, so nothing moves
// under a running call. What a call throws is logged with the behaviour and the rest go on.
class BehaviourRoster {
public:
    explicit BehaviourRoster(LogSystem& log) : log_(log) {}

    void Add(Behaviour* behaviour);
    // Leaves a null where `behaviour` was; nothing when it is not on the roster.
    void Forget(Behaviour* behaviour);
    // Drops the nulls Forget left.
    void SweepForgotten();
    void Clear();

    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    // Every live behaviour, started or not.
    void SendApplicationFocus(bool hasFocus);

private:
    template <class Call>
    void ForEachLive(bool startedOnly, Call call);

    LogSystem& log_;
    std::vector<Behaviour*> behaviours_;
};

}  // namespace engine
