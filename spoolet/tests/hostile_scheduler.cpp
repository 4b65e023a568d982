// The hostile stand-in: one thread takes connections, one thread per
// connection reads each request and answers it, the ordinary answers built
// with libcups, the abusive ones unit after unit until the client hangs up.
#include "spoolet/tests/hostile_scheduler.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace vorlane::spoolet {
namespace {

using namespace std::chrono_literals;

// However the client behaves, an abusive answer stops here.
constexpr std::uint64_t maxStreamBytes = 1ULL << 30;
constexpr auto maxStreamTime = 60s;
constexpr auto tricklePace = 200ms;

// Waits until fd is ready for `events` or the server stops; false on the stop.
bool ready(int fd, short events, int stopFd) {
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0)
        if (errno != EINTR)
            return false;
    return !fds[1].revents;
}

bool sendAll(int fd, std::string_view bytes, int stopFd) {
    while (!bytes.empty()) {
        if (!ready(fd, POLLOUT, stopFd))
            return false;
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// One request: its headers and its body, or false when the client went.
bool readRequest(int fd, std::string& body, int stopFd) {
    std::string head;
    char byte;
    while (head.size() < 65536 &&
           (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n"))) {
        if (!ready(fd, POLLIN, stopFd))
            return false;
        const ssize_t n = recv(fd, &byte, 1, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        head += byte;
    }
    if (head.find("100-continue") != std::string::npos &&
        !sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", stopFd))
        return false;
    std::size_t length = 0;
    if (const auto at = head.find("Content-Length:"); at != std::string::npos)
        length = std::stoul(head.substr(at + 15));
    body.clear();
    char buffer[4096];
    while (body.size() < length) {
        if (!ready(fd, POLLIN, stopFd))
            return false;
        const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, length - body.size()), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        body.append(buffer, static_cast<std::size_t>(n));
    }
    return body.size() >= 8;
}

ssize_t appendTo(void* context, ipp_uchar_t* data, size_t bytes) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), bytes);
    return static_cast<ssize_t>(bytes);
}

std::string encoded(ipp_t* message) {
    std::string out;
    ippSetState(message, IPP_STATE_IDLE);
    ippWriteIO(&out, appendTo, 1, nullptr, message);
    ippDelete(message);
    return out;
}

ipp_t* answerTo(std::uint32_t requestId) {
    ipp_t* answer = ippNew();
    ippSetVersion(answer, 2, 0);
    ippSetStatusCode(answer, IPP_STATUS_OK);
    ippSetRequestId(answer, static_cast<int>(requestId));
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr,
                 "utf-8");
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language",
                 nullptr, "fr");
    return answer;
}

void addPrinter(ipp_t* answer, int port) {
    const std::string uri = "ipp://127.0.0.1:" + std::to_string(port) + "/printers/P";
    ippAddSeparator(answer);
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "P");
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr,
                 uri.c_str());
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, "file:///dev/null");
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr,
                 "Hostile");
    ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
    ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons", nullptr,
                 "none");
    ippAddBoolean(answer, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
}

// The answer a small scheduler with the one printer gives.
std::string ordinaryAnswer(std::uint16_t operation, std::uint32_t requestId, int port) {
    ipp_t* answer = answerTo(requestId);
    switch (operation) {
    case IPP_OP_CUPS_GET_DEFAULT:
    case IPP_OP_CUPS_GET_PRINTERS:
    case IPP_OP_GET_PRINTER_ATTRIBUTES:
        addPrinter(answer, port);
        break;
    case IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS:
        ippAddInteger(answer, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-subscription-id", 7);
        break;
    default:
        break;
    }
    return encoded(answer);
}

// One attribute as it goes on the wire: tag, name length, name, value length, value.
std::string attribute(ipp_tag_t tag, std::string_view name, std::string_view value) {
    std::string out(1, static_cast<char>(tag));
    for (const std::string_view part : {name, value}) {
        out += static_cast<char>(part.size() >> 8);
        out += static_cast<char>(part.size() & 0xFF);
        out += part;
    }
    return out;
}

std::string integer(std::int32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// The piece that is sent again and again, for the abuse that answers this operation.
std::string repeatedUnit(HostileScheduler::Abuse abuse) {
    using Abuse = HostileScheduler::Abuse;
    switch (abuse) {
    case Abuse::EndlessList:
        return std::string(1, static_cast<char>(IPP_TAG_PRINTER)) +
               attribute(IPP_TAG_NAME, "printer-name", "Encore") +
               attribute(IPP_TAG_ENUM, "printer-type", integer(CUPS_PRINTER_LOCAL)) +
               attribute(IPP_TAG_ENUM, "printer-state", integer(IPP_PSTATE_IDLE));
    case Abuse::HugeAttribute:
        // A further value of the attribute before it: no name of its own.
        return attribute(IPP_TAG_NAME, "", std::string(1000, 'x'));
    case Abuse::EndlessJobs:
        return std::string(1, static_cast<char>(IPP_TAG_JOB)) +
               attribute(IPP_TAG_INTEGER, "job-id", integer(4)) +
               attribute(IPP_TAG_ENUM, "job-state", integer(IPP_JSTATE_PENDING));
    case Abuse::EndlessNotifications:
        return std::string(1, static_cast<char>(IPP_TAG_EVENT_NOTIFICATION)) +
               attribute(IPP_TAG_INTEGER, "notify-subscription-id", integer(7)) +
               attribute(IPP_TAG_INTEGER, "notify-sequence-number", integer(1)) +
               attribute(IPP_TAG_KEYWORD, "notify-subscribed-event", "printer-state-changed");
    case Abuse::Trickle:
        break;
    }
    return {};
}

bool abuses(HostileScheduler::Abuse abuse, std::uint16_t operation) {
    using Abuse = HostileScheduler::Abuse;
    switch (abuse) {
    case Abuse::EndlessList:
    case Abuse::HugeAttribute:
        return operation == IPP_OP_CUPS_GET_PRINTERS;
    case Abuse::EndlessJobs:
        return operation == IPP_OP_GET_JOBS;
    case Abuse::EndlessNotifications:
        return operation == IPP_OP_GET_NOTIFICATIONS;
    case Abuse::Trickle:
        return true;
    }
    return false;
}

} // namespace

HostileScheduler::HostileScheduler(Abuse abuse) : abuse_(abuse) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 ||
        bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 16) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("hostile scheduler: ") + std::strerror(errno));
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HostileScheduler::~HostileScheduler() {
    stopping_ = true;
    const char stop = 0;
    (void)!write(stopPipe_[1], &stop, 1);
    acceptor_.join();
    for (auto& thread : serving_)
        thread.join();
    close(listenFd_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

std::string HostileScheduler::server() const {
    return "127.0.0.1:" + std::to_string(port_);
}

void HostileScheduler::acceptLoop() {
    while (ready(listenFd_, POLLIN, stopPipe_[0])) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        const std::lock_guard lock(mutex_);
        serving_.emplace_back([this, fd] { serve(fd); });
    }
}

void HostileScheduler::serve(int fd) {
    std::string body;
    while (!stopping_ && readRequest(fd, body, stopPipe_[0])) {
        const auto operation = static_cast<std::uint16_t>(
            (static_cast<unsigned char>(body[2]) << 8) | static_cast<unsigned char>(body[3]));
        std::uint32_t requestId = 0;
        for (int i = 4; i < 8; ++i)
            requestId = (requestId << 8) | static_cast<unsigned char>(body[i]);
        if (abuses(abuse_, operation)) {
            ++abused_;
            ++abusing_;
            stream(fd, operation, requestId);
            --abusing_;
            break;
        }
        // Before an abusive printer list, each ordinary answer ends its
        // connection, as some servers do: the client opens another one for
        // its next request, in the middle of a call.
        const bool closing = abuse_ == Abuse::EndlessList || abuse_ == Abuse::HugeAttribute;
        const std::string answer = ordinaryAnswer(operation, requestId, port_);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n" +
                                 std::string(closing ? "Connection: close\r\n" : "") +
                                 "Content-Length: " + std::to_string(answer.size()) + "\r\n\r\n";
        if (!sendAll(fd, head + answer, stopPipe_[0]) || closing)
            break;
    }
    close(fd);
}

bool HostileScheduler::stream(int fd, std::uint16_t operation, std::uint32_t requestId) {
    // A length no answer reaches: the client reads on as long as it likes.
    std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                        "Content-Length: 1099511627776\r\n\r\n";
    std::string opening = encoded(answerTo(requestId));
    opening.pop_back(); // the end tag: the message goes on
    start += opening;
    if (abuse_ == Abuse::HugeAttribute) {
        start += std::string(1, static_cast<char>(IPP_TAG_PRINTER)) +
                 attribute(IPP_TAG_NAME, "printer-name", std::string(1000, 'x'));
    }
    const auto until = std::chrono::steady_clock::now() + maxStreamTime;
    if (abuse_ == Abuse::Trickle) {
        (void)operation;
        for (const char byte : start) {
            if (std::chrono::steady_clock::now() > until || !sendAll(fd, {&byte, 1}, stopPipe_[0]))
                return false;
            pollfd stop{stopPipe_[0], POLLIN, 0};
            if (poll(&stop, 1, static_cast<int>(tricklePace.count())) != 0)
                return false;
        }
        return true;
    }
    if (!sendAll(fd, start, stopPipe_[0]))
        return false;
    std::string block;
    const std::string unit = repeatedUnit(abuse_);
    while (block.size() < 65536)
        block += unit;
    for (std::uint64_t sent = 0; sent < maxStreamBytes; sent += block.size())
        if (std::chrono::steady_clock::now() > until || !sendAll(fd, block, stopPipe_[0]))
            return false;
    return true;
}

} // namespace vorlane::spoolet
