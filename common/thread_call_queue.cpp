// One worker thread: calls in the order posted, continuations queued to their
// receivers, which Qt delivers in the order they were queued.
#include "common/thread_call_queue.h"

#include <QMetaObject>

namespace vorlane {

ThreadCallQueue::ThreadCallQueue() : thread_([this] { run(); }) {}

ThreadCallQueue::~ThreadCallQueue() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadCallQueue::post(QObject* receiver, Work work) {
    {
        const std::lock_guard lock(mutex_);
        queued_.emplace_back(receiver, std::move(work));
    }
    wake_.notify_all();
}

void ThreadCallQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queued_.empty() && !busy_; });
}

void ThreadCallQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queued_.empty(); });
        if (queued_.empty())
            return; // quit, with nothing left to run
        auto [receiver, work] = std::move(queued_.front());
        queued_.pop_front();
        busy_ = true;
        lock.unlock();
        Continuation continuation = work();
        if (continuation && receiver)
            QMetaObject::invokeMethod(receiver, std::move(continuation), Qt::QueuedConnection);
        lock.lock();
        busy_ = false;
        if (queued_.empty())
            idle_.notify_all();
    }
}

} // namespace vorlane
