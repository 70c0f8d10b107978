/*
 * Runs coroutines on behalf of their hosts. Start takes the handle out of the Routine and steps it
 * at once; the two phase functions step it again when its wait is over. Step is the one place that
 * resumes a coroutine, and it finishes with either End or Suspended, which notes the frame and
 * deadline that IsDue compares. End and Compact lower the host's routines_ whenever they destroy a
 * handle, so the two must stay paired.
 */
#include "engine/core/routine.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Thirty steps of 1/60 s add up to a hair under 0.5 s; such a wait is over all the same.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // The other side is emptied after the handover, so that one coroutine is never destroyed
        // by two owners.
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) {
        if (entry->handle) {
            entry->handle.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
    // From here the entry owns the coroutine; the emptied Routine destroys nothing when it goes
    // out of scope.
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->host = host;
    entry->handle = handle;
    ++host->routines_;
    // The entry sits behind a unique_ptr, so this reference holds even if the routine starts
    // others and entries_ reallocates.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    Step(ref);
    // A routine that finished before its first wait gives an empty handle, as there is nothing
    // left to stop.
    return ref.ended ? RoutineHandle{} : RoutineHandle{ref.id};
}

void RoutineScheduler::Step(Entry& entry) {
    entry.running = true;
    // A count instead of a flag, because a routine may start another while it runs, and Compact
    // has to hold off until the outermost one is back.
    ++resuming_;
    entry.handle.resume();
    --resuming_;
    entry.running = false;

    auto& promise = entry.handle.promise();
    // The promise caught the exception instead of letting it leave resume(). It lives inside the
    // coroutine, so it must be read before End destroys that.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Exception(e, entry.host);
        } catch (...) {
            Log::Error("a routine ended with an unknown exception", entry.host);
        }
        promise.error = nullptr;
        End(entry);
        return;
    }
    if (entry.ended || entry.handle.done()) {
        End(entry);
        return;
    }
    Suspended(entry);
}

void RoutineScheduler::Suspended(Entry& entry) {
    const TimeState& time = time_;
    const RoutineWait& wait = entry.handle.promise().wait;
    // Deadlines count from the clock at suspension: 0.5 s waited from time 2.0 ends at 2.5. The
    // untimed waits leave the deadline alone, and IsDue does not read it for them.
    entry.suspendedFrame = time.frameCount;
    if (wait.kind == RoutineWait::Kind::GameSeconds) {
        entry.deadline = time.time + wait.seconds;
    } else if (wait.kind == RoutineWait::Kind::RealSeconds) {
        entry.deadline = time.realtimeSinceStartup + wait.seconds;
    }
}

void RoutineScheduler::End(Entry& entry) {
    // A repeated call finds no handle and returns, so the host's count drops once per routine.
    if (!entry.handle) {
        return;
    }
    if (entry.running) {
        // The routine stopped itself (or its host) from inside: finish once it suspends.
        entry.ended = true;
        return;
    }
    entry.handle.destroy();
    entry.handle = nullptr;
    entry.ended = true;
    --entry.host->routines_;
}

bool RoutineScheduler::IsDue(Entry& entry) const {
    const TimeState& time = time_;
    const RoutineWait& wait = entry.handle.promise().wait;
    // A routine that ran in this frame is not due again until a later one, which is why a 0 s wait
    // still takes a frame and a condition is first tested in the next.
    if (time.frameCount <= entry.suspendedFrame) {
        return false;
    }
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Until:
            // Without a condition to call, the wait counts as over; While does the same.
            return !wait.condition || wait.condition();
        case RoutineWait::Kind::While:
            return !wait.condition || !wait.condition();
        case RoutineWait::Kind::GameSeconds:
            return time.time >= entry.deadline - kTimeTolerance;
        case RoutineWait::Kind::RealSeconds:
            return time.realtimeSinceStartup >= entry.deadline - kTimeTolerance;
        // Left to ResumeEndOfFrame, which looks at the kind itself.
        case RoutineWait::Kind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeWaiting() {
    // The count is fixed up front, so routines started by a step are left for a later pass.
    // Indexing also survives entries_ reallocating under the loop.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        // A host on its way out (destroyed this frame) runs nothing more.
        if (entry.ended || !entry.handle || entry.host->IsDestroyRequested()) {
            continue;
        }
        bool due = false;
        // Conditions are callers' code and may throw. A standard exception ends this routine only,
        // and the others still get their turn.
        try {
            due = IsDue(entry);
        } catch (const std::exception& e) {
            Log::Exception(e, entry.host);
            End(entry);
            continue;
        }
        if (due) {
            Step(entry);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        // A host on its way out (destroyed this frame) runs nothing more.
        if (entry.ended || !entry.handle || entry.host->IsDestroyRequested()) {
            continue;
        }
        // Routines that start or wait again during this phase are past `count` or already
        // visited: their end of frame is the next one.
        if (entry.handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame && !entry.running) {
            Step(entry);
        }
    }
    Compact();
}

// An empty handle matches nothing, since its id is 0 and ids start at 1.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : entries_) {
        if (entry->id == handle.id) {
            End(*entry);
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(Behaviour* host) {
    if (host->routines_ == 0) {
        return;
    }
    for (auto& entry : entries_) {
        if (entry->host == host && !entry->ended) {
            End(*entry);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (resuming_ > 0) {
        return;  // a routine is on the stack; its entry must stay where it is
    }
    for (auto& entry : entries_) {
        if (entry->ended && entry->handle && !entry->running) {
            entry->handle.destroy();
            entry->handle = nullptr;
            --entry->host->routines_;
        }
    }
    std::erase_if(entries_, [](const auto& e) { return !e->handle; });
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (const auto& entry : entries_) {
        // Ended routines may still hold a place while one is on the stack, so this can be less
        // than entries_.size().
        n += entry->ended ? 0 : 1;
    }
    return n;
}

}  // namespace engine
