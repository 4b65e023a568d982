// The trickling stand-in: one thread takes connections, one thread per
// connection reads whatever comes and sends the answer's bytes at its pace.
#include "spoolet/tests/trickling_scheduler.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorlane::spoolet {
namespace {

// The start of an IPP answer; it never gets further than a few bytes.
constexpr std::string_view cannedAnswer = "HTTP/1.1 200 OK\r\n"
                                          "Content-Type: application/ipp\r\n"
                                          "Content-Length: 4096\r\n"
                                          "\r\n";

} // namespace

TricklingScheduler::TricklingScheduler(const std::string& socketPath,
                                       std::chrono::milliseconds pace)
    : pace_(pace) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + socketPath);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    unlink(socketPath.c_str());
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 ||
        bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 16) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("trickling scheduler: ") + std::strerror(errno));
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TricklingScheduler::~TricklingScheduler() {
    stopping_ = true;
    const char stop = 0;
    (void)!write(stopPipe_[1], &stop, 1);
    acceptor_.join();
    for (auto& thread : answering_)
        thread.join();
    close(listenFd_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

void TricklingScheduler::acceptLoop() {
    while (!stopping_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        ++accepted_;
        const std::lock_guard lock(mutex_);
        answering_.emplace_back([this, fd] { answer(fd); });
    }
}

void TricklingScheduler::answer(int fd) {
    ++trickling_;
    std::size_t sent = 0;
    char scratch[4096];
    while (!stopping_ && sent < cannedAnswer.size()) {
        // Waits one pace for the client (or the end), reading what it sends.
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        const auto due = std::chrono::steady_clock::now() + pace_;
        bool closed = false;
        while (!closed && std::chrono::steady_clock::now() < due) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                due - std::chrono::steady_clock::now());
            if (poll(fds, 2, static_cast<int>(left.count()) + 1) <= 0)
                continue;
            if (fds[1].revents)
                break;
            if (fds[0].revents) {
                const ssize_t got = recv(fd, scratch, sizeof scratch, 0);
                closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
            }
        }
        if (closed || stopping_ || send(fd, cannedAnswer.data() + sent, 1, MSG_NOSIGNAL) != 1)
            break;
        ++sent;
    }
    --trickling_;
    close(fd);
}

} // namespace vorlane::spoolet
