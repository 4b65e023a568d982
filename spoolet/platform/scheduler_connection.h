// One connection to the scheduler kept open from call to call, every call on
// it bounded by a deadline and every answer by a size.
#pragma once

#include "spoolet/platform/cups_connection.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace vorlane::spoolet {

// How long one call on the scheduler may take in all, however its answer trickles in.
inline constexpr std::chrono::milliseconds callDeadline{2000};
// How much one call may read from the scheduler: a queue of thousands of jobs
// answers in well under a tenth of it.
inline constexpr std::size_t maxAnswerBytes = 4 * 1024 * 1024;

class SchedulerConnection {
public:
    explicit SchedulerConnection(std::chrono::milliseconds deadline = callDeadline,
                                 std::size_t answerBound = maxAnswerBytes);
    ~SchedulerConnection();
    SchedulerConnection(const SchedulerConnection&) = delete;
    SchedulerConnection& operator=(const SchedulerConnection&) = delete;

    // One call: while it lives, the connection is its own. Once the deadline
    // has passed, or the call has read more than the bound, every socket the
    // call has used is shut down, which ends any read or write in progress.
    // A call that failed, or was cut, closes the connection when it ends; the
    // next call opens a new one.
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
        // Whether the deadline or the size bound has struck: the scheduler is
        // too slow or says too much to be used.
        bool timedOut() const { return owner_ && owner_->struck(); }

        // Sends one request (taken over and freed) and reads its answer within
        // the call's bounds. The answer, or null with `status` set to the IPP
        // status that tells why.
        IppMessage exchange(ipp_t* request, int& status);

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
    // Counts bytes the call is about to read itself; false past the bound.
    bool take(std::size_t bytes);
    void arm(http_t* http);
    bool disarm(); // whether the deadline or the bound struck
    void watch();
    void follow();
    std::uint64_t received() const;
    static int keepWaiting(http_t*, void* connection);

    const std::chrono::milliseconds deadline_;
    const std::size_t answerBound_;
    HttpConnection http_;
    std::uint64_t generation_ = 0;

    // The watchdog. It holds duplicates of the sockets the call has used, so
    // that it never shuts down a descriptor libcups may have closed and the
    // process reused for something else.
    struct Socket {
        int fd = -1;              // the watchdog's own duplicate
        std::uint64_t baseline{}; // bytes it had received when it was taken
    };
    std::mutex mutex_;
    std::condition_variable wake_;
    http_t* armed_ = nullptr;
    std::vector<Socket> sockets_;
    ino_t followedSocket_ = 0;        // the last socket taken in
    std::vector<unsigned char> peer_; // the scheduler's address, as the first socket saw it
    std::size_t readByCall_ = 0;
    std::chrono::steady_clock::time_point due_;
    bool struck_ = false;
    bool quit_ = false;
    std::thread watchdog_;
};

} // namespace vorlane::spoolet
