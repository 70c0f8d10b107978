#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TimeState;

namespace internal {
struct FramePhases;
}  // namespace internal

class Behaviour;

// What a suspended routine waits for before the engine resumes it.
struct RoutineWait {
    enum class Kind { NextFrame, Until, While, GameSeconds, RealSeconds, EndOfFrame };
    Kind kind = Kind::NextFrame;
    double seconds = 0;               // for the two timed waits
    std::function<bool()> condition;  // for Until and While
};

// A routine is a C++20 coroutine returning Routine. Started by a Behaviour, it runs at once up to
// its first co_await, then resumes in the routine phase of later frames:
//
//   Routine Blink(Image* image) {
//       co_await WaitForSeconds(0.5f);
//       image->SetEnabled(false);
//   }
//
// Take parameters by value: a coroutine outlives the call that made it.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// The waits. Every wait lasts at least until a later frame step, a 0 s wait included; the end of
// frame wait resumes in the end-of-frame phase of the current frame.
inline detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0, {}}};
}
// The condition is tested once per frame, in the routine phase.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {{RoutineWait::Kind::While, 0, std::move(condition)}};
}
// Game seconds: stops while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {{RoutineWait::Kind::GameSeconds, seconds, {}}};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame, 0, {}}};
}

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Keeps every running routine with its host and wait, and resumes them in their phases.
class RoutineScheduler {
public:
    // Waits are measured on `time`, the engine's clocks.
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* host);

    size_t count() const;

private:
    const TimeState& time_;
    friend struct internal::FramePhases;
    // The routine phase: resumes every routine whose wait (other than end of frame) is over.
    void ResumeWaiting();
    // The end-of-frame phase.
    void ResumeEndOfFrame();

    struct Entry {
        uint64_t id = 0;
        Behaviour* host = nullptr;
        Routine::Handle handle;
        int64_t suspendedFrame = 0;
        double deadline = 0;
        bool running = false;
        bool ended = false;
    };

    bool IsDue(Entry& entry) const;
    void Step(Entry& entry);
    void Suspended(Entry& entry);
    void End(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;
};

}  // namespace engine
