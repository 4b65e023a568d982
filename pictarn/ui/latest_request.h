// The newest request of one kind: an older one that has not run yet is skipped,
// and the result of an older one is never shown.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vorlane::pictarn {

class LatestRequest {
public:
    // Held by one request, on the window's thread and the queue's alike.
    class Ticket {
    public:
        // False once a newer request of the same kind was made (or the kind
        // was dropped).
        bool current() const { return latest_->load() == number_; }

    private:
        friend class LatestRequest;
        Ticket(std::shared_ptr<std::atomic<std::uint64_t>> latest, std::uint64_t number)
            : latest_(std::move(latest)), number_(number) {}
        std::shared_ptr<std::atomic<std::uint64_t>> latest_;
        std::uint64_t number_;
    };

    // A new request, which supersedes every earlier one.
    Ticket next() { return Ticket(latest_, ++*latest_); }
    // Supersedes every request made so far, without a new one.
    void drop() { ++*latest_; }

private:
    std::shared_ptr<std::atomic<std::uint64_t>> latest_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
};

} // namespace vorlane::pictarn
