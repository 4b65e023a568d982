// The call queue on a thread of its own.
#pragma once

#include "common/call_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace vorlane {

class ThreadCallQueue final : public CallQueue {
public:
    ThreadCallQueue();
    ~ThreadCallQueue() override; // runs the calls still queued, then ends the thread
    ThreadCallQueue(const ThreadCallQueue&) = delete;
    ThreadCallQueue& operator=(const ThreadCallQueue&) = delete;

    void post(QObject* receiver, Work work) override;
    void waitIdle() override;

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<QObject*, Work>> queued_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace vorlane
