// A thread of its own for calls that may hang, each waited on no longer than a deadline.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace vorlane::spoolet {

class DeadlineThread {
public:
    explicit DeadlineThread(std::chrono::milliseconds deadline);
    // Waits for a call still running up to the deadline; one that runs longer
    // is left to end on its own, with the thread.
    ~DeadlineThread();
    DeadlineThread(const DeadlineThread&) = delete;
    DeadlineThread& operator=(const DeadlineThread&) = delete;

    // Runs work on the thread once the call before it has ended; true when it
    // ended within the deadline, counted from now. When it did not, it still
    // runs (or waits to) later: whatever it captured must outlive it, so it
    // captures by value.
    bool run(std::function<void()> work);

private:
    struct State;
    static void serve(const std::shared_ptr<State>& state);
    const std::chrono::milliseconds deadline_;
    std::shared_ptr<State> state_;
};

} // namespace vorlane::spoolet
