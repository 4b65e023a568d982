// The kept connection and its watchdog. The watchdog shuts down its own
// duplicate of the socket, never a descriptor libcups may have closed and the
// process reused for something else. libcups may also open a socket of its own
// in the middle of a call (to reconnect): that one is given up at the first
// tenth of a second without data after the deadline.
#include "spoolet/platform/scheduler_connection.h"

#include <sys/socket.h>
#include <unistd.h>

namespace vorlane::spoolet {

SchedulerConnection::SchedulerConnection(std::chrono::milliseconds deadline)
    : deadline_(deadline), watchdog_([this] { watch(); }) {}

SchedulerConnection::~SchedulerConnection() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
    if (armedFd_ >= 0)
        close(armedFd_);
}

SchedulerConnection::Call::Call(Call&& other) noexcept
    : owner_(other.owner_), http_(other.http_), failed_(other.failed_) {
    other.owner_ = nullptr;
    other.http_ = nullptr;
}

SchedulerConnection::Call::~Call() {
    if (owner_)
        owner_->end(*this);
}

SchedulerConnection::Call SchedulerConnection::call() {
    // A kept connection with something to read before anything was asked
    // has been closed by the scheduler (an idle time-out, a restart).
    if (http_ && (httpError(http_.get()) != 0 || httpWait(http_.get(), 0)))
        http_.reset();
    if (!http_) {
        http_ = connectToScheduler();
        if (!http_)
            return Call(nullptr, nullptr);
        httpSetTimeout(http_.get(), 0.1, &SchedulerConnection::keepWaiting, this);
        ++generation_;
    }
    arm(httpGetFd(http_.get()));
    return Call(this, http_.get());
}

void SchedulerConnection::end(Call& call) {
    const bool struck = disarm();
    if (call.failed_ || struck || (http_ && httpError(http_.get()) != 0))
        http_.reset();
}

int SchedulerConnection::keepWaiting(http_t*, void* connection) {
    auto* self = static_cast<SchedulerConnection*>(connection);
    const std::lock_guard lock(self->mutex_);
    return self->armedFd_ >= 0 && !self->struck_ && std::chrono::steady_clock::now() < self->due_;
}

bool SchedulerConnection::struck() {
    const std::lock_guard lock(mutex_);
    return struck_;
}

void SchedulerConnection::arm(int fd) {
    const int copy = fd >= 0 ? dup(fd) : -1;
    {
        const std::lock_guard lock(mutex_);
        armedFd_ = copy;
        due_ = std::chrono::steady_clock::now() + deadline_;
        struck_ = false;
    }
    wake_.notify_all();
}

bool SchedulerConnection::disarm() {
    const std::lock_guard lock(mutex_);
    if (armedFd_ >= 0)
        close(armedFd_);
    armedFd_ = -1;
    const bool struck = struck_;
    struck_ = false;
    return struck;
}

void SchedulerConnection::watch() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (armedFd_ < 0 || struck_) {
            wake_.wait(lock);
        } else if (std::chrono::steady_clock::now() >= due_) {
            shutdown(armedFd_, SHUT_RDWR);
            struck_ = true;
        } else {
            wake_.wait_until(lock, due_);
        }
    }
}

} // namespace vorlane::spoolet
