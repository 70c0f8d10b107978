/*
 * Calls the behaviours in the order they were added, one pass for each kind of event. The list
 * holds plain pointers it does not own, so Forget must come before a behaviour is freed. Forget
 * blanks the slot instead of erasing it, which keeps the indexes of a running pass valid;
 * SweepForgotten closes the gaps and belongs between passes.
 */
#include "engine/core/behaviour_roster.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/guarded_call.h"

namespace engine {

void BehaviourRoster::Add(Behaviour* behaviour) {
    behaviours_.push_back(behaviour);
}

void BehaviourRoster::Forget(Behaviour* behaviour) {
    std::replace(behaviours_.begin(), behaviours_.end(), behaviour,
                 static_cast<Behaviour*>(nullptr));
}

void BehaviourRoster::SweepForgotten() {
    std::erase(behaviours_, nullptr);
}

void BehaviourRoster::Clear() {
    behaviours_.clear();
}

template <class Call>
void BehaviourRoster::ForEachLive(bool startedOnly, Call call) {
    // The count is taken once, so behaviours added during the pass wait for the next. Indexing
    // survives the vector growing, where an iterator would not.
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && !b->IsDestroyRequested() && (b->started_ || !startedOnly)) {
            GuardedCall(log_, b, [&] { call(b); });
        }
    }
}

void BehaviourRoster::RunStarts() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && !b->IsDestroyRequested() && !b->started_) {
            // Marked first, so that a pass begun from inside Start does not start it again.
            b->started_ = true;
            GuardedCall(log_, b, [&] { b->Start(); });
        }
    }
}

void BehaviourRoster::RunFixedUpdates() {
    ForEachLive(true, [](Behaviour* b) { b->FixedUpdate(); });
}

void BehaviourRoster::RunUpdates() {
    ForEachLive(true, [](Behaviour* b) { b->Update(); });
}

void BehaviourRoster::RunLateUpdates() {
    ForEachLive(true, [](Behaviour* b) { b->LateUpdate(); });
}

void BehaviourRoster::SendApplicationFocus(bool hasFocus) {
    // Unlike the updates, focus also reaches behaviours that have not started yet.
    ForEachLive(false, [hasFocus](Behaviour* b) { b->OnApplicationFocus(hasFocus); });
}

}  // namespace engine
