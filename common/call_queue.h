// The seam that runs service calls away from the window and hands their
// results back to it.
#pragma once

#include <QObject>
#include <functional>

namespace vorlane {

class CallQueue {
public:
    // What to do with a call's result, on the window's thread.
    using Continuation = std::function<void()>;
    // The call itself; it returns its continuation (or an empty one).
    using Work = std::function<Continuation()>;

    virtual ~CallQueue() = default;

    // Runs work after every call posted before it, never on the window's
    // thread; its continuation then runs on the receiver's thread, after those
    // of the earlier calls. A receiver must call waitIdle before it goes:
    // continuations of a receiver that is gone are dropped.
    virtual void post(QObject* receiver, Work work) = 0;

    // Returns once every call posted so far has run.
    virtual void waitIdle() = 0;
};

} // namespace vorlane
