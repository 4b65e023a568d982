// A call queue for tests: calls run on the test's own thread, at once or
// when the test says so.
#pragma once

#include "common/call_queue.h"

#include <deque>
#include <utility>

namespace vorlane::fakes {

class ManualCallQueue final : public CallQueue {
public:
    // autoRun: each call and its continuation run inside post.
    explicit ManualCallQueue(bool autoRun = true) : autoRun(autoRun) {}

    void post(QObject* receiver, Work work) override {
        queued.emplace_back(receiver, std::move(work));
        if (autoRun)
            while (runNext()) {
            }
    }

    // The receivers wait for this before they go: their continuations are dropped.
    void waitIdle() override {
        while (!queued.empty()) {
            Work work = std::move(queued.front().second);
            queued.pop_front();
            work();
        }
    }

    // Runs the oldest call and its continuation; false when none is queued.
    bool runNext() {
        if (queued.empty())
            return false;
        auto [receiver, work] = std::move(queued.front());
        queued.pop_front();
        if (Continuation continuation = work(); continuation && receiver)
            continuation();
        return true;
    }

    bool autoRun;
    std::deque<std::pair<QObject*, Work>> queued;
};

} // namespace vorlane::fakes
