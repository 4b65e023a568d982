// The deadline thread: one call at a time, the caller waiting on a condition variable.
#include "spoolet/platform/windows/deadline_thread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace vorlane::spoolet {

struct DeadlineThread::State {
    std::mutex mutex;
    std::condition_variable wake;  // a call or the end is there
    std::condition_variable ended; // a call has ended
    std::optional<std::function<void()>> work;
    bool busy = false; // a call is queued or running
    bool quit = false;
    std::uint64_t started = 0;
    std::uint64_t finished = 0;
    std::thread thread;
};

DeadlineThread::DeadlineThread(std::chrono::milliseconds deadline)
    : deadline_(deadline), state_(std::make_shared<State>()) {
    // The thread holds the state too: it outlives the owner when a call hangs.
    state_->thread = std::thread([state = state_] { serve(state); });
}

DeadlineThread::~DeadlineThread() {
    std::unique_lock lock(state_->mutex);
    state_->quit = true;
    state_->wake.notify_one();
    const bool idle = state_->ended.wait_for(lock, deadline_, [this] { return !state_->busy; });
    lock.unlock();
    if (idle)
        state_->thread.join();
    else
        state_->thread.detach();
}

bool DeadlineThread::run(std::function<void()> work) {
    const auto due = std::chrono::steady_clock::now() + deadline_;
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    // A call that overran its own deadline may still be running.
    if (!state.ended.wait_until(lock, due, [&] { return !state.busy; }))
        return false;
    state.work = std::move(work);
    state.busy = true;
    const std::uint64_t ticket = ++state.started;
    state.wake.notify_one();
    return state.ended.wait_until(lock, due, [&] { return state.finished >= ticket; });
}

void DeadlineThread::serve(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->work || state->quit; });
        if (!state->work)
            return;
        std::function<void()> work = std::move(*state->work);
        state->work.reset();
        lock.unlock();
        work();
        // What the call captured goes before the caller hears that it ended.
        work = nullptr;
        lock.lock();
        state->busy = false;
        ++state->finished;
        state->ended.notify_all();
    }
}

} // namespace vorlane::spoolet
