// Test fixture: an accessibility bus (AT-SPI) beside a private session bus,
// as a desktop with a screen reader running offers it.
#pragma once

#include "testing/session_bus.h"

#include <memory>
#include <string>

namespace vorlane::testing {

class DBusService;

// A second private bus, announced on the session bus the way the desktop's
// accessibility launcher announces its own: org.a11y.Bus at /org/a11y/bus
// gives its address (GetAddress), and org.a11y.Status says that a screen
// reader is on. A toolkit on that session bus then connects to it and sends
// its accessibility events. Nothing is activated on it.
class AccessibilityBus {
public:
    // Throws std::runtime_error when a bus or the announcement fails.
    explicit AccessibilityBus(const SessionBus& session);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    const std::string& address() const { return bus_.address(); }

private:
    SessionBus bus_;
    std::unique_ptr<DBusService> announcement_;
};

} // namespace vorlane::testing
