// The kept connection and its watchdog. libcups may open a socket of its own
// in the middle of a call (it reconnects when the scheduler closed the kept
// one, or ends an answer early): the watchdog looks at the connection's
// descriptor every few hundredths of a second and takes each new socket in,
// so that the call's deadline and size bound hold for all of them.
#include "spoolet/platform/scheduler_connection.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::spoolet {
namespace {

// How often the watchdog looks at a call in progress.
constexpr std::chrono::milliseconds watchPeriod{25};

std::vector<unsigned char> peerOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    return {bytes, bytes + std::min<std::size_t>(length, sizeof address)};
}

// The kernel's TCP report goes on past the fields the C library declares.
struct TcpReport {
    tcp_info declared;
    std::uint64_t pacingRate, maxPacingRate, bytesAcked, bytesReceived;
};
static_assert(offsetof(TcpReport, bytesReceived) == 128, "the kernel's tcp_info layout");

// What a TCP socket has received so far; 0 for other sockets, whose reads
// only the call's own count bounds.
std::uint64_t bytesReceived(int fd) {
    TcpReport report{};
    socklen_t length = sizeof report;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &report, &length) != 0 || length < sizeof report)
        return 0;
    return report.bytesReceived;
}

bool succeeded(int status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The IPP status for an HTTP answer that carries no IPP message.
int statusOfHttp(http_status_t status) {
    switch (status) {
    case HTTP_STATUS_BAD_REQUEST:
        return IPP_STATUS_ERROR_BAD_REQUEST;
    case HTTP_STATUS_UNAUTHORIZED:
        return IPP_STATUS_ERROR_NOT_AUTHENTICATED;
    case HTTP_STATUS_FORBIDDEN:
        return IPP_STATUS_ERROR_FORBIDDEN;
    case HTTP_STATUS_NOT_FOUND:
        return IPP_STATUS_ERROR_NOT_FOUND;
    case HTTP_STATUS_REQUEST_TOO_LARGE:
        return IPP_STATUS_ERROR_REQUEST_VALUE;
    default:
        return schedulerUnreachable;
    }
}

// The answer's body for ippReadIO: exactly the bytes asked for, or a failure,
// each counted against the call's bound first.
struct BodyReader {
    http_t* http;
    std::function<bool(std::size_t)> take;
};

ssize_t readBody(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto* reader = static_cast<BodyReader*>(context);
    if (!reader->take(bytes))
        return -1;
    size_t got = 0;
    while (got < bytes) {
        const ssize_t n =
            httpRead2(reader->http, reinterpret_cast<char*>(buffer) + got, bytes - got);
        if (n <= 0)
            return -1;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

} // namespace

SchedulerConnection::SchedulerConnection(std::chrono::milliseconds deadline,
                                         std::size_t answerBound)
    : deadline_(deadline), answerBound_(answerBound), watchdog_([this] { watch(); }) {}

SchedulerConnection::~SchedulerConnection() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
    for (const Socket& socket : sockets_)
        close(socket.fd);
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

IppMessage SchedulerConnection::Call::exchange(ipp_t* request, int& status) {
    const IppMessage owned(request);
    for (bool authenticated = false;; authenticated = true) {
        http_status_t answer = cupsSendRequest(http_, request, "/", ippLength(request));
        while (answer == HTTP_STATUS_CONTINUE)
            answer = httpUpdate(http_);
        if (answer == HTTP_STATUS_OK) {
            IppMessage response(ippNew());
            BodyReader reader{http_, [this](std::size_t bytes) { return owner_->take(bytes); }};
            if (ippReadIO(&reader, readBody, 1, nullptr, response.get()) != IPP_STATE_DATA ||
                httpGetState(http_) != HTTP_STATE_WAITING) {
                // Cut, garbled or longer than its message: nothing more can be read here.
                failed();
                status = schedulerUnreachable;
                return nullptr;
            }
            status = ippGetStatusCode(response.get());
            if (!succeeded(status))
                return nullptr;
            return response;
        }
        if (answer == HTTP_STATUS_ERROR || timedOut()) {
            failed();
            status = schedulerUnreachable;
            return nullptr;
        }
        httpFlush(http_);
        // A scheduler may want the local credentials first: offered once.
        if (answer != HTTP_STATUS_UNAUTHORIZED || authenticated ||
            cupsDoAuthentication(http_, "POST", "/") != 0) {
            status = statusOfHttp(answer);
            return nullptr;
        }
    }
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
    arm(http_.get());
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
    return self->armed_ && !self->struck_ && std::chrono::steady_clock::now() < self->due_;
}

bool SchedulerConnection::struck() {
    const std::lock_guard lock(mutex_);
    return struck_;
}

bool SchedulerConnection::take(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    readByCall_ += bytes;
    if (readByCall_ > answerBound_)
        struck_ = true;
    return !struck_;
}

void SchedulerConnection::arm(http_t* http) {
    {
        const std::lock_guard lock(mutex_);
        armed_ = http;
        due_ = std::chrono::steady_clock::now() + deadline_;
        struck_ = false;
        readByCall_ = 0;
        followedSocket_ = 0;
        peer_.clear();
        follow();
    }
    wake_.notify_all();
}

bool SchedulerConnection::disarm() {
    const std::lock_guard lock(mutex_);
    for (const Socket& socket : sockets_)
        close(socket.fd);
    sockets_.clear();
    armed_ = nullptr;
    const bool struck = struck_;
    struck_ = false;
    return struck;
}

// Takes in the connection's socket when libcups has put another one there.
// The descriptor is read while the call may be changing it: a socket that
// does not lead to the scheduler the call started with is left alone.
void SchedulerConnection::follow() {
    const int fd = httpGetFd(armed_);
    // libcups closes a socket and opens the next one under the same number:
    // the socket's own identity tells them apart.
    struct stat identity {};
    if (fd < 0 || fstat(fd, &identity) != 0 || identity.st_ino == followedSocket_)
        return;
    const int copy = dup(fd);
    if (copy < 0)
        return;
    if (fstat(copy, &identity) != 0 || identity.st_ino == followedSocket_) {
        close(copy);
        return;
    }
    const std::vector<unsigned char> peer = peerOf(copy);
    if (peer.empty() || (!peer_.empty() && peer != peer_)) {
        close(copy);
        return;
    }
    if (peer_.empty())
        peer_ = peer;
    followedSocket_ = identity.st_ino;
    sockets_.push_back({copy, bytesReceived(copy)});
    if (struck_)
        shutdown(copy, SHUT_RDWR);
}

std::uint64_t SchedulerConnection::received() const {
    std::uint64_t total = 0;
    for (const Socket& socket : sockets_)
        total += bytesReceived(socket.fd) - socket.baseline;
    return total;
}

void SchedulerConnection::watch() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!armed_) {
            wake_.wait(lock);
            continue;
        }
        follow();
        const auto now = std::chrono::steady_clock::now();
        if (!struck_ && (now >= due_ || readByCall_ > answerBound_ || received() > answerBound_))
            struck_ = true;
        if (struck_)
            for (const Socket& socket : sockets_)
                shutdown(socket.fd, SHUT_RDWR);
        wake_.wait_until(lock, struck_ ? now + watchPeriod : std::min(due_, now + watchPeriod));
    }
}

} // namespace vorlane::spoolet
