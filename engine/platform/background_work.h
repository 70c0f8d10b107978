#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

// Work a thread hands on so that it is done meanwhile, and whose result that thread (or another)
// may come to need before it is done. Whoever needs the result and finds that no thread has begun
// the work yet takes it over and does it itself, at its own priority: a low-priority worker gets
// almost no time on a machine that other programs keep busy, and a thread cannot raise its
// priority again, so waiting for one that has not begun could take seconds. Work already begun
// is waited for. Either way it is done once, and its result, or the exception it threw, reaches
// every thread that asks.

namespace detail {

// One piece of work and how far it has got; shared by the job's handles and the worker that
// takes it up.
class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    // Does the work on the calling thread, unless a thread has begun it or it was dropped.
    void DoUnlessBegun();
    // Returns once the work is done: does it here when no thread has begun it.
    void Finish();
    bool done() const;
    // No one wants the result any more: a worker will not begin it; one that has is waited for,
    // so that no work outlives what its owner let go of.
    void Drop();
    // A worker may take it up: polling it then makes sense (see BackgroundJob::pending).
    std::atomic<bool> handedOn{false};

protected:
    virtual void Do() noexcept = 0;

private:
    enum class Stage { Asked, Begun, Done, Dropped };
    mutable std::mutex mutex_;
    std::condition_variable doneSignal_;
    Stage stage_ = Stage::Asked;
};

template <class T>
class TypedBackgroundWork final : public BackgroundWork {
public:
    explicit TypedBackgroundWork(std::function<T()> work) : work_(std::move(work)) {}
    // Once done: the result, or the work's exception thrown again.
    std::add_lvalue_reference_t<T> Result() {
        if (error_) {
            std::rethrow_exception(error_);
        }
        if constexpr (!std::is_void_v<T>) {
            return *value_;
        }
    }

private:
    void Do() noexcept override {
        try {
            if constexpr (std::is_void_v<T>) {
                work_();
                value_.emplace();
            } else {
                value_.emplace(work_());
            }
        } catch (...) {
            error_ = std::current_exception();
        }
        work_ = nullptr;  // what the work held goes with it
    }
    std::function<T()> work_;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value_;
    std::exception_ptr error_;
};

}  // namespace detail

class BackgroundWorkers;

// A handle on work handed on (BackgroundWorkers::Run, DoWhenAsked). Copies share the work. Once
// the last copy goes, work not yet begun is never done; work a worker is doing is waited for.
template <class T>
class BackgroundJob {
public:
    BackgroundJob() = default;
    // Work no worker takes: the first Get does it (DoWhenAsked).
    explicit BackgroundJob(std::function<T()> work)
        : held_(std::make_shared<Held>(std::move(work))) {}
    bool valid() const { return static_cast<bool>(held_); }
    // A worker has the work to do or is doing it: a caller that can carry on without the result
    // asks again later. False once it is done, and for work no worker takes, which Get does here.
    bool pending() const { return held_ && held_->work->handedOn && !held_->work->done(); }
    // The work is done: Get gives its result at once.
    bool ready() const { return held_ && held_->work->done(); }
    // The result (or the work's exception, thrown again). Does the work here when no thread has
    // begun it; waits for the thread that has.
    std::add_lvalue_reference_t<const T> Get() const {
        held_->work->Finish();
        return held_->work->Result();
    }
    // Returns once the work is done, as Get does, but leaves its result or exception where it is:
    // for a caller that needs the work finished and not what came of it.
    void Wait() const { held_->work->Finish(); }
    // The result moved out, for a result that cannot be copied; the handle is empty after.
    T Take() requires(!std::is_void_v<T>) {
        held_->work->Finish();
        T result = std::move(held_->work->Result());
        held_.reset();
        return result;
    }

private:
    friend class BackgroundWorkers;

    struct Held {
        explicit Held(std::function<T()> f)
            : work(std::make_shared<detail::TypedBackgroundWork<T>>(std::move(f))) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { work->Drop(); }
        std::shared_ptr<detail::TypedBackgroundWork<T>> work;
    };
    std::shared_ptr<Held> held_;
};

// Threads that take up work in the order it was handed on, at most `threads` at a time: they
// start as work comes and end once there is none left, so an idle game holds none. Where there
// are no threads (the browser build), work is done by whoever first asks for its result.
class BackgroundWorkers {
public:
    enum class Priority {
        Lowest,  // the lowest nice value (RunThisThreadInTheBackground)
        Usual,   // the priority of the thread that started the worker
    };
    BackgroundWorkers(int threads, Priority priority);

    // The game's workers for what nothing waits for soon (the music being made, the next
    // building's parts): at the lowest priority, as many as the cores the process may run on, at
    // least two.
    static BackgroundWorkers& Lowest();
    // For work a frame soon waits on, done meanwhile at the usual priority (the bold font read
    // ahead, the sound device opening, the glyph atlas's bake, a picture being encoded).
    static BackgroundWorkers& Usual();

    template <class F>
    auto Run(F work) -> BackgroundJob<std::invoke_result_t<F&>> {
        BackgroundJob<std::invoke_result_t<F&>> job(std::move(work));
        Hand(job.held_->work);
        return job;
    }

private:
    struct Queue;
    void Hand(const std::shared_ptr<detail::BackgroundWork>& work);
    std::shared_ptr<Queue> queue_;
};

// The lowest-priority workers' Run.
template <class F>
auto RunInBackground(F work) {
    return BackgroundWorkers::Lowest().Run(std::move(work));
}

// Work no worker takes: done by the first caller of Get, on its thread (for work that must stay
// on the thread that asks, or where there is nothing to gain from handing it on).
template <class F>
auto DoWhenAsked(F work) -> BackgroundJob<std::invoke_result_t<F&>> {
    return BackgroundJob<std::invoke_result_t<F&>>(std::move(work));
}

// Lowers the calling thread's priority (the lowest workers call it as they start): at the lowest
// nice value it takes only a small share of a core the game's own threads want. Not Linux's idle
// class: while other programs keep every core busy, the idle class's smaller share (a weight of 3
// against nice 19's 15) drew out work that had been begun, which is still waited for, to tens of
// seconds. Where the system cannot, nothing changes.
inline constexpr int kBackgroundNice = 19;
void RunThisThreadInTheBackground();
// From now on the background takes the nice value below instead: for a process that waits for
// its workers by the wall clock while other processes keep every core busy (a test beside a whole
// parallel test run), where the lowest share can leave a worker short of its limit.
inline constexpr int kWaitedBackgroundNice = 10;
void KeepBackgroundWorkNiced(bool niced = true);

}  // namespace engine
