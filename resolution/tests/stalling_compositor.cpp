// Test helper: the relay that stalls a wlroots compositor's answers after a change.
#include "resolution/tests/stalling_compositor.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorlane::resolution::testing {
namespace {

std::uint32_t word(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value; // the client speaks this machine's byte order
}

int connectTo(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The requests this relay follows, by the objects they are sent to.
struct Requests {
    std::uint32_t registry = 0;
    std::uint32_t manager = 0;
    std::set<std::uint32_t> configurations;

    // Whether this whole message is a configuration's apply.
    bool isApply(const std::string& message) {
        const std::uint32_t object = word(message, 0);
        const std::uint32_t opcode = word(message, 4) & 0xffff;
        if (object == 1 && opcode == 1) { // wl_display.get_registry(new_id)
            registry = word(message, 8);
        } else if (registry && object == registry && opcode == 0) {
            // wl_registry.bind(name, interface, version, new_id)
            const std::uint32_t length = word(message, 12);
            const std::string interface = message.substr(16, length ? length - 1 : 0);
            const std::size_t after = 16 + (length + 3) / 4 * 4;
            if (interface == "zwlr_output_manager_v1" && message.size() >= after + 8)
                manager = word(message, after + 4);
        } else if (manager && object == manager && opcode == 0) {
            configurations.insert(word(message, 8)); // create_configuration(new_id, serial)
        } else if (configurations.count(object) && opcode == 2) {
            return true;
        }
        return false;
    }
};

} // namespace

StallingCompositor::StallingCompositor(const std::string& compositorSocket)
    : upstream_(compositorSocket) {
    char name[] = "/tmp/vorlane-stalling-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot create the relay's folder");
    folder_ = name;
    socket_ = folder_ + "/wayland-relay";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socket_.data(), socket_.size());
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0)
        throw std::runtime_error("cannot listen on " + socket_);
    relay_ = std::thread([this] { serveOne(); });
}

StallingCompositor::~StallingCompositor() {
    shutdown(listener_, SHUT_RDWR);
    relay_.join();
    close(listener_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void StallingCompositor::serveOne() {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 30000) <= 0)
        return;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    const int compositor = connectTo(upstream_);
    if (compositor >= 0) {
        relay(client, compositor);
        close(compositor);
    }
    close(client);
}

void StallingCompositor::relay(int client, int compositor) {
    Requests requests;
    std::string pending; // client bytes not yet forwarded
    for (;;) {
        pollfd ends[2] = {{client, POLLIN, 0}, {compositor, POLLIN, 0}};
        if (poll(ends, 2, 30000) <= 0)
            return;
        char buffer[65536];
        if (ends[1].revents) {
            const ssize_t n = read(compositor, buffer, sizeof buffer);
            if (n <= 0)
                return;
            // Once stalled, the answers are read and dropped.
            if (!stalled_ && write(client, buffer, static_cast<size_t>(n)) != n)
                return;
        }
        if (!ends[0].revents)
            continue;
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(n));
        // Forwards whole messages, noting the apply among them.
        bool apply = false;
        std::size_t whole = 0;
        while (pending.size() - whole >= 8) {
            const std::size_t size = word(pending, whole + 4) >> 16;
            if (size < 8 || pending.size() - whole < size)
                break;
            apply = requests.isApply(pending.substr(whole, size)) || apply;
            whole += size;
        }
        if (write(compositor, pending.data(), whole) != static_cast<ssize_t>(whole))
            return;
        pending.erase(0, whole);
        if (apply)
            stalled_ = true;
    }
}

} // namespace vorlane::resolution::testing
