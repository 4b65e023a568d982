// One connection to the scheduler kept open from call to call, every call on
// it bounded by a deadline.
#pragma once

#include "spoolet/platform/cups_connection.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vorlane::spoolet {

// How long one call on the scheduler may take in all, however its answer trickles in.
inline constexpr std::chrono::milliseconds kCallDeadline{2000};

class SchedulerConnection {
public:
    explicit SchedulerConnection(std::chrono::milliseconds deadline = kCallDeadline);
    ~SchedulerConnection();
    SchedulerConnection(const SchedulerConnection&) = delete;
    SchedulerConnection& operator=(const SchedulerConnection&) = delete;

    // One call: while it lives, the connection is its own, and once the
    // deadline has passed its socket is shut down, which ends any read or
    // write in progress. A call that failed, or ran out of time, closes the
    // connection when it ends; the next call opens a new one.
    class Call {
    public:
        Call(Call&& other) noexcept;
        Call& operator=(Call&&) = delete;
        ~Call();

        // Null when the scheduler could not be reached.
        http_t* http() const { return http_; }
        explicit operator bool() const { return http_ != nullptr; }
        // The exchange broke down: the connection cannot be used again.
        void failed() { failed_ = true; }
        // Whether the deadline has struck: the scheduler is too slow to be used.
        bool timedOut() const { return owner_ && owner_->struck(); }

    private:
        friend class SchedulerConnection;
        Call(SchedulerConnection* owner, http_t* http) : owner_(owner), http_(http) {}
        SchedulerConnection* owner_;
        http_t* http_;
        bool failed_ = false;
    };

    // Opens the connection first when there is none, or when the scheduler
    // closed the one kept.
    Call call();

    // Changes with every connection opened: whatever the scheduler kept for
    // an earlier one may be gone (it may have been restarted).
    std::uint64_t generation() const { return generation_; }

private:
    void end(Call& call);
    bool struck();
    void arm(int fd);
    bool disarm(); // whether the deadline struck
    void watch();
    static int keepWaiting(http_t*, void* connection);

    const std::chrono::milliseconds deadline_;
    HttpConnection http_;
    std::uint64_t generation_ = 0;

    // The watchdog: shuts down a duplicate of the call's socket at its deadline.
    std::mutex mutex_;
    std::condition_variable wake_;
    int armedFd_ = -1;
    std::chrono::steady_clock::time_point due_;
    bool struck_ = false;
    bool quit_ = false;
    std::thread watchdog_;
};

} // namespace vorlane::spoolet
