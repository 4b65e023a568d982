// A private D-Bus session bus for tests, and the environment that keeps a
// program off every other bus.
#pragma once

#include "testing/child_process.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace vorlane::testing {

// What a program started by a test gets when it needs no bus: an address that
// names no transport, so that neither libdbus nor GDBus autolaunches one.
inline constexpr const char* noSessionBusEnv = "DBUS_SESSION_BUS_ADDRESS=disabled:";

// Puts this process, and so everything it starts, on no session bus: neither
// the desktop's (a test must not touch the user's session) nor an autolaunched
// one. A fixture that wants a bus hands its own SessionBus::addressEnv().
inline void leaveSessionBuses() {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// dbus-daemon on a socket in a private folder, with no service directories
// (nothing is activated behind the test's back). Started in the foreground,
// stopped by its process id, and its folder removed, when the object goes away.
class SessionBus {
public:
    struct Options {
        // Admit clients of every user, not only the daemon's own (a compositor
        // run as an unprivileged user, beside a test run as root).
        bool anyUser = false;
    };

    static bool installed(); // dbus-daemon is there

    SessionBus(); // throws std::runtime_error when the bus does not come up
    explicit SessionBus(Options options);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // The bus's address, as the daemon printed it once it accepted connections.
    const std::string& address() const { return address_; }
    // "DBUS_SESSION_BUS_ADDRESS=<address>", for ProcessOptions::setEnv.
    std::string addressEnv() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }
    // The private folder that holds the socket and the configuration.
    const std::string& folder() const { return folder_; }

    pid_t pid() const { return daemon_ ? daemon_->pid() : -1; }
    bool running() { return daemon_ && daemon_->running(); }
    void stop(); // the daemon stopped and its folder removed; also what the destructor does

private:
    std::string folder_;
    std::string address_;
    std::unique_ptr<ChildProcess> daemon_;
};

} // namespace vorlane::testing
