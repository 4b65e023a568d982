// Test fixture: an IPP server on 127.0.0.1 that answers every question as a
// small scheduler with one printer "P" would, except the one it was made to abuse, which it answers
// with a stream that never ends (or only trickles).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::spoolet {

class HostileScheduler {
public:
    enum class Abuse {
        EndlessList,          // the printer list: printer after printer, for ever
        HugeAttribute,        // the printer list: one name with values without end
        EndlessJobs,          // the job list: job after job
        EndlessNotifications, // the events: event after event
        Trickle,              // every answer: one byte now and then
    };

    explicit HostileScheduler(Abuse abuse);
    ~HostileScheduler(); // closes every connection and stops its threads
    HostileScheduler(const HostileScheduler&) = delete;
    HostileScheduler& operator=(const HostileScheduler&) = delete;

    // What CUPS_SERVER is set to.
    std::string server() const;
    // Abusive answers begun so far, and those still being sent.
    int abused() const { return abused_; }
    int abusing() const { return abusing_; }

private:
    void acceptLoop();
    void serve(int fd);
    bool stream(int fd, std::uint16_t operation, std::uint32_t requestId);

    const Abuse abuse_;
    int listenFd_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopping_ = false;
    std::atomic<int> abused_ = 0;
    std::atomic<int> abusing_ = 0;
    std::mutex mutex_;
    std::vector<std::thread> serving_;
    std::thread acceptor_;
};

} // namespace vorlane::spoolet
