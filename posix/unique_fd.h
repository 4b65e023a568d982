// An owned file descriptor, closed when its owner goes.
#pragma once

#include <unistd.h>
#include <utility>

namespace vorlane::posix {

// Owns one descriptor (or none, -1) and closes it on destruction, reset() or
// assignment. Moving hands the descriptor over; copying is not allowed.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    // Gives the descriptor up without closing it; the caller then owns it.
    int release() { return std::exchange(fd_, -1); }

    // Closes the held descriptor, if any, and holds fd instead.
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

    // Closes now and tells whether close() succeeded: on some file systems a
    // full disk shows only there. Holds nothing afterwards, whatever the outcome.
    bool close() {
        const int fd = release();
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

} // namespace vorlane::posix
