// Test helper: a relay to a real X server that drops its client at a chosen RandR request.
#include "resolution/tests/dying_display.h"

#include "testing/child_process.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorlane::resolution::testing {

DyingDisplay::DyingDisplay(const std::string& serverDisplay, int randrOpcode, int killAtMinor)
    : upstream_("/tmp/.X11-unix/X" + serverDisplay.substr(1)), randrOpcode_(randrOpcode),
      killAtMinor_(killAtMinor) {
    // An abstract socket, which the X library tries first: no file to clean up.
    for (int number = 6100; number < 6400 && listener_ < 0; ++number) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 4) == 0) {
            listener_ = fd;
            display_ = ":" + std::to_string(number);
        } else {
            close(fd);
        }
    }
    if (listener_ < 0)
        throw std::runtime_error("no free display number for the relay");
    relay_ = std::thread([this] { serveOne(); });
}

DyingDisplay::~DyingDisplay() {
    shutdown(listener_, SHUT_RDWR);
    relay_.join();
    close(listener_);
}

void DyingDisplay::serveOne() {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 30000) <= 0)
        return;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, upstream_.data(), upstream_.size());
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        relay(client, server);
    close(server);
    close(client);
}

void DyingDisplay::relay(int client, int server) {
    std::string pending; // client bytes not yet forwarded
    bool setupDone = false;
    for (;;) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (poll(ends, 2, 30000) <= 0)
            return;
        char buffer[65536];
        if (ends[1].revents) {
            const ssize_t n = read(server, buffer, sizeof buffer);
            if (n <= 0 || write(client, buffer, static_cast<size_t>(n)) != n)
                return;
        }
        if (!ends[0].revents)
            continue;
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(n));
        // Forwards whole requests; the X library speaks this machine's byte order.
        for (;;) {
            auto u16 = [&](std::size_t at) {
                uint16_t v;
                std::memcpy(&v, pending.data() + at, 2);
                return std::size_t{v};
            };
            std::size_t size = 0;
            if (!setupDone) {
                if (pending.size() < 12)
                    break;
                size = 12 + (u16(6) + 3) / 4 * 4 + (u16(8) + 3) / 4 * 4;
            } else {
                if (pending.size() < 4)
                    break;
                if (static_cast<unsigned char>(pending[0]) == randrOpcode_) {
                    if (static_cast<unsigned char>(pending[1]) == killAtMinor_) {
                        killed_ = true;
                        return;
                    }
                    ++sent_[static_cast<unsigned char>(pending[1])];
                }
                if (u16(2) != 0) {
                    size = u16(2) * 4;
                } else { // a big request: its length follows in 32 bits
                    if (pending.size() < 8)
                        break;
                    uint32_t big;
                    std::memcpy(&big, pending.data() + 4, 4);
                    size = std::size_t{big} * 4;
                }
            }
            if (pending.size() < size)
                break;
            if (write(server, pending.data(), size) != static_cast<ssize_t>(size))
                return;
            pending.erase(0, size);
            setupDone = true;
        }
    }
}

int randrOpcode(const std::string& display) {
    const auto r =
        vorlane::testing::runCommand({"xdpyinfo", "-queryExtensions"}, {"DISPLAY=" + display});
    const auto at = r.out.find("RANDR  (opcode: ");
    return at == std::string::npos ? -1 : std::atoi(r.out.c_str() + at + 16);
}

} // namespace vorlane::resolution::testing
