// Test fixture: a desktop notification service on a private session bus that
// records what programs ask it to show.
#pragma once

#include "testing/session_bus.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::testing {

// One Notify call, as the service received it.
struct Notification {
    std::string appName;
    std::string icon;
    std::string summary;
    std::string body;
};

// org.freedesktop.Notifications at /org/freedesktop/Notifications, served
// from a thread of the test's own over GDBus. It shows nothing: each Notify
// is recorded and answered with a new id. It leaves the bus when the object
// goes away.
class NotificationServer {
public:
    // Throws std::runtime_error when it cannot connect or take the name.
    explicit NotificationServer(const SessionBus& bus);
    ~NotificationServer();
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    // Every notification received so far, in order.
    std::vector<Notification> received() const;
    // Waits until at least `count` have come, up to the time-out; whether they did.
    bool waitForCount(std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vorlane::testing
