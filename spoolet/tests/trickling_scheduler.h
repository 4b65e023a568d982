// Test fixture: a stand-in scheduler on a Unix socket that takes every
// connection and answers it one byte at a time, as a scheduler stuck behind a
// slow link or disk does.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::spoolet {

class TricklingScheduler {
public:
    explicit TricklingScheduler(const std::string& socketPath,
                                std::chrono::milliseconds pace = std::chrono::milliseconds(500));
    ~TricklingScheduler(); // closes every connection and stops its threads
    TricklingScheduler(const TricklingScheduler&) = delete;
    TricklingScheduler& operator=(const TricklingScheduler&) = delete;

    // Connections taken so far, and those still being answered.
    int accepted() const { return accepted_; }
    int trickling() const { return trickling_; }

private:
    void acceptLoop();
    void answer(int fd);

    const std::chrono::milliseconds pace_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopping_ = false;
    std::atomic<int> accepted_ = 0;
    std::atomic<int> trickling_ = 0;
    std::mutex mutex_;
    std::vector<std::thread> answering_;
    std::thread acceptor_;
};

} // namespace vorlane::spoolet
