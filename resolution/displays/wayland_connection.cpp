// The Wayland connection: connect, read the registry, bind, wait for answers.
#include "resolution/displays/wayland_connection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <wayland-client.h>

namespace vorlane::resolution {
namespace {

void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    static_cast<std::vector<WaylandConnection::Global>*>(data)->push_back(
        {name, interface, version});
}

void onGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto& globals = *static_cast<std::vector<WaylandConnection::Global>*>(data);
    std::erase_if(globals, [&](const WaylandConnection::Global& g) { return g.name == name; });
}

constexpr wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// How long the compositor may take to answer one request.
constexpr std::chrono::seconds answerDeadline{10};

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::open(CompositorLost lost,
                                                           const std::string& socket) {
    wl_display* display = wl_display_connect(socket.empty() ? nullptr : socket.c_str());
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display, {}));
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &registryListener, &connection->globals_);
    if (!connection->roundtrip())
        return nullptr;
    connection->lost_ = std::move(lost); // from now on a failure means the compositor went away
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display, CompositorLost lost)
    : display_(display), lost_(std::move(lost)) {}

WaylandConnection::~WaylandConnection() {
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

bool WaylandConnection::offers(const std::string& interface) const {
    return std::any_of(globals_.begin(), globals_.end(),
                       [&](const Global& g) { return g.interface == interface; });
}

std::optional<pid_t> WaylandConnection::peerPid() const {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(wl_display_get_fd(display_), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer || peer.pid <= 0)
        return std::nullopt;
    return peer.pid;
}

std::uint32_t WaylandConnection::boundVersion(const wl_interface& interface,
                                              std::uint32_t maxVersion) const {
    std::uint32_t version = 0;
    for (const Global& g : globals_) {
        if (g.interface == interface.name)
            version = std::max(version, std::min({g.version, maxVersion,
                                                  static_cast<std::uint32_t>(interface.version)}));
    }
    return version;
}

std::vector<void*> WaylandConnection::bindAll(const wl_interface& interface,
                                              std::uint32_t maxVersion) {
    std::vector<void*> bound;
    for (const Global& g : globals_) {
        if (g.interface != interface.name)
            continue;
        const std::uint32_t version =
            std::min({g.version, maxVersion, static_cast<std::uint32_t>(interface.version)});
        bound.push_back(wl_registry_bind(registry_, g.name, &interface, version));
    }
    return bound;
}

bool WaylandConnection::checked(int result) {
    if (result >= 0 && wl_display_get_error(display_) == 0)
        return true;
    if (!lostReported_) {
        lostReported_ = true;
        if (lost_)
            lost_(changeSent_ ? CompositorLoss::afterChange : CompositorLoss::beforeChange);
    }
    return false;
}

bool WaylandConnection::roundtrip() {
    bool answered = false;
    wl_callback* sync = wl_display_sync(display_);
    static constexpr wl_callback_listener listener = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(sync, &listener, &answered);
    const bool ok = dispatchUntil([&] { return answered; });
    wl_callback_destroy(sync);
    return ok;
}

bool WaylandConnection::dispatchUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + answerDeadline;
    while (!done()) {
        if (failed())
            return false;
        while (wl_display_prepare_read(display_) != 0) {
            if (!checked(wl_display_dispatch_pending(display_)))
                return false;
            if (done())
                return true;
        }
        // Flushing may have to wait for room in the socket; a compositor that
        // reads nothing is caught by the deadline below.
        while (wl_display_flush(display_) < 0 && errno == EAGAIN) {
            pollfd out = {wl_display_get_fd(display_), POLLOUT, 0};
            if (poll(&out, 1, 100) < 0 && errno != EINTR)
                break;
            if (std::chrono::steady_clock::now() > deadline)
                break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd in = {wl_display_get_fd(display_), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&in, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display_);
            if (ready < 0 && errno == EINTR)
                continue;
            // No answer in time: the compositor is treated as gone.
            return checked(-1);
        }
        if (!checked(wl_display_read_events(display_)) ||
            !checked(wl_display_dispatch_pending(display_)))
            return false;
    }
    return true;
}

bool WaylandConnection::sendChange() {
    if (failed())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + answerDeadline;
    while (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN || std::chrono::steady_clock::now() > deadline)
            return checked(-1);
        pollfd out = {wl_display_get_fd(display_), POLLOUT, 0};
        if (poll(&out, 1, 100) < 0 && errno != EINTR)
            return checked(-1);
    }
    changeSent_ = true;
    return true;
}

void WaylandConnection::changeAnswered(bool applied) {
    if (!applied)
        changeSent_ = false;
}

bool WaylandConnection::failed() const {
    return lostReported_ || wl_display_get_error(display_) != 0;
}

} // namespace vorlane::resolution
