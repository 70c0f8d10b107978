#include "engine/platform/background_work.h"

#include <algorithm>
#include <deque>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace detail {

void BackgroundWork::DoUnlessBegun() {
    {
        const std::scoped_lock lock(mutex_);
        if (stage_ != Stage::Asked) {
            return;
        }
        stage_ = Stage::Begun;
    }
    Do();
    const std::scoped_lock lock(mutex_);
    stage_ = Stage::Done;
    doneSignal_.notify_all();
}

void BackgroundWork::Finish() {
    DoUnlessBegun();
    std::unique_lock lock(mutex_);
    doneSignal_.wait(lock, [this] { return stage_ == Stage::Done; });
}

bool BackgroundWork::done() const {
    const std::scoped_lock lock(mutex_);
    return stage_ == Stage::Done;
}

void BackgroundWork::Drop() {
    std::unique_lock lock(mutex_);
    if (stage_ == Stage::Asked) {
        stage_ = Stage::Dropped;
        return;
    }
    doneSignal_.wait(lock, [this] { return stage_ != Stage::Begun; });
}

}  // namespace detail

namespace {

std::atomic<bool> backgroundOnlyNiced{false};

// The cores this process may run on.
int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return CPU_COUNT(&set);
    }
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

// Shared by the workers' owner and its threads, so that a thread finishing its last job needs
// nothing of an owner that may have gone.
struct BackgroundWorkers::Queue {
    std::mutex mutex;
    // Weak: work whose handles have all gone is skipped.
    std::deque<std::weak_ptr<detail::BackgroundWork>> waiting;
    int threads = 0;
    int mostThreads = 1;
    Priority priority = Priority::Usual;

    static void Serve(const std::shared_ptr<Queue>& queue) {
        if (queue->priority == Priority::Lowest) {
            RunThisThreadInTheBackground();
        }
        for (;;) {
            std::weak_ptr<detail::BackgroundWork> next;
            {
                const std::scoped_lock lock(queue->mutex);
                if (queue->waiting.empty()) {
                    --queue->threads;
                    return;
                }
                next = std::move(queue->waiting.front());
                queue->waiting.pop_front();
            }
            if (const std::shared_ptr<detail::BackgroundWork> work = next.lock()) {
                work->DoUnlessBegun();
            }
        }
    }
};

BackgroundWorkers::BackgroundWorkers(int threads, Priority priority)
    : queue_(std::make_shared<Queue>()) {
    queue_->mostThreads = std::max(1, threads);
    queue_->priority = priority;
}

BackgroundWorkers& BackgroundWorkers::Lowest() {
    static BackgroundWorkers workers(std::max(2, UsableCores()), Priority::Lowest);
    return workers;
}

BackgroundWorkers& BackgroundWorkers::Usual() {
    static BackgroundWorkers workers(std::max(2, UsableCores()), Priority::Usual);
    return workers;
}

void BackgroundWorkers::Hand(const std::shared_ptr<detail::BackgroundWork>& work) {
#if defined(__EMSCRIPTEN__)
    (void)work;  // no threads: whoever asks for the result does the work
#else
    const std::scoped_lock lock(queue_->mutex);
    if (queue_->threads < queue_->mostThreads) {
        try {
            std::thread(Queue::Serve, queue_).detach();
            ++queue_->threads;
        } catch (const std::system_error&) {
            // No thread to be had: one already running takes the work, or else its asker.
        }
    }
    if (queue_->threads == 0) {
        return;
    }
    queue_->waiting.push_back(work);
    work->handedOn = true;
#endif
}

void KeepBackgroundWorkNiced(bool niced) {
    backgroundOnlyNiced = niced;
}

void RunThisThreadInTheBackground() {
#if defined(__linux__)
    // Linux keeps the nice value per thread. Failing is harmless: the work is merely done at the
    // usual priority.
    const int nice = backgroundOnlyNiced ? kWaitedBackgroundNice : kBackgroundNice;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
#endif
}

}  // namespace engine
