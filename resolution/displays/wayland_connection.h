// A client connection to the Wayland compositor of the session, and the globals it announces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_interface;

namespace vorlane::resolution {

// When the compositor went away or stopped answering: before a change was
// sent to it (nothing can apply), or after (it may still apply the change).
enum class CompositorLoss { beforeChange, afterChange };
using CompositorLost = std::function<void(CompositorLoss)>;

class WaylandConnection {
public:
    struct Global {
        std::uint32_t name = 0;
        std::string interface;
        std::uint32_t version = 0;
    };

    // The compositor at `socket`, or when it is empty the one named by
    // WAYLAND_DISPLAY (a socket name in XDG_RUNTIME_DIR, or an absolute path),
    // with its globals read; nothing when it cannot be reached or does not
    // answer. `lost` runs when the connection fails later on.
    static std::unique_ptr<WaylandConnection> open(CompositorLost lost = {},
                                                   const std::string& socket = {});

    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    const std::vector<Global>& globals() const { return globals_; }
    bool offers(const std::string& interface) const;

    // The process id of the compositor at the other end of the socket, as the
    // kernel recorded it when that process listened (SO_PEERCRED); nothing
    // when it cannot be learnt, as for a process of another pid namespace.
    std::optional<pid_t> peerPid() const;

    // Binds every global of that interface, at the highest version both sides
    // know (capped at `maxVersion`).
    std::vector<void*> bindAll(const wl_interface& interface, std::uint32_t maxVersion);
    // The version bindAll() used for that interface (0 when not offered).
    std::uint32_t boundVersion(const wl_interface& interface, std::uint32_t maxVersion) const;

    // Sends what is queued and handles every event up to the compositor's
    // answer. False (and `lost` has run) when the connection failed.
    bool roundtrip();

    // Handles events until `done` holds; false when the connection failed.
    bool dispatchUntil(const std::function<bool()>& done);

    bool failed() const;

    // Sends the change queued (every request up to a configuration's apply)
    // in full. From then on a loss is reported as coming after the change,
    // until changeAnswered() says the compositor refused it. False (and
    // `lost` has run) when the connection failed before all was sent.
    bool sendChange();
    void changeAnswered(bool applied);

private:
    WaylandConnection(wl_display* display, CompositorLost lost);
    bool checked(int result);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
    CompositorLost lost_;
    bool lostReported_ = false;
    bool changeSent_ = false;
};

} // namespace vorlane::resolution
