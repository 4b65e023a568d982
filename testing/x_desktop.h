// Test fixture: an X desktop as users have one: a window manager (openbox) and a panel
// (tint2), or GNOME's window manager alone (mutter).
#pragma once

#include "testing/child_process.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::testing {

// Xvfb with openbox managing its windows and tint2's panel along the bottom
// edge, with GNOME's window manager (mutter, on a private session bus, no
// panel), or with XFCE's (xfwm4, its settings store and its panels, on a
// private session bus), each with a private home folder of its own. Stopped
// by process id, the folder removed, when the object goes away.
class XDesktop {
public:
    enum class Manager { openbox, mutter, xfwm4 };

    // Why the desktop cannot run here (a program missing), or nothing.
    static std::optional<std::string> missing(Manager manager = Manager::openbox);

    // Throws std::runtime_error when the window manager or the panel does not come up.
    explicit XDesktop(const std::string& screen = "1280x1024x24",
                      Manager manager = Manager::openbox);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    const std::string& display() const { return x_.display(); }
    std::string displayEnv() const { return x_.displayEnv(); }
    // The panel's place on the screen (empty under mutter, which has none;
    // under xfwm4 the first of XFCE's panels).
    const WindowGeometry& panel() const { return panel_; }

private:
    XvfbServer x_;
    std::string folder_;
    std::unique_ptr<SessionBus> bus_;
    std::unique_ptr<ChildProcess> settings_; // xfconfd, under xfwm4
    std::unique_ptr<ChildProcess> manager_;
    std::unique_ptr<ChildProcess> tint2_; // or xfce4-panel
    WindowGeometry panel_;
};

} // namespace vorlane::testing
