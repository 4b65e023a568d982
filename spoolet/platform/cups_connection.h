// Owners for libcups objects and the scheduler connection with short time-outs.
#pragma once

#include <QString>
#include <cups/cups.h>
#include <memory>
#include <utility>

namespace vorlane::spoolet {

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using HttpConnection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using OwnedDest = std::unique_ptr<cups_dest_t, DestDeleter>;

// A destination array as cupsGetDests2 hands it out.
class DestList {
public:
    DestList() = default;
    DestList(DestList&& other) noexcept
        : dests_(std::exchange(other.dests_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    explicit DestList(http_t* http) { count_ = cupsGetDests2(http, &dests_); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;
    ~DestList() { cupsFreeDests(count_, dests_); }

    int count() const { return count_; }
    cups_dest_t* data() const { return dests_; }
    cups_dest_t* begin() const { return dests_; }
    cups_dest_t* end() const { return dests_ + count_; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// The error number reported when the scheduler cannot be reached at all.
inline constexpr int schedulerUnreachable = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;

// Connects to the scheduler libcups is pointed at (CUPS_SERVER, client.conf
// or the local socket), giving up after about one second, and with every
// later read or write on it bounded the same way. Never asks for a password.
HttpConnection connectToScheduler();

// "name" or "name/instance", as the printer list shows destinations.
QString destinationName(const cups_dest_t& dest);

// The scheduler's URI for a queue: ipp://localhost/printers/<queue>.
QString queueUri(const QString& queue);

} // namespace vorlane::spoolet
