// Test fixture: a tray host (trayer) on an Xvfb display.
#pragma once

#include "testing/child_process.h"
#include "testing/x_display.h"

#include <memory>
#include <optional>
#include <string>

namespace vorlane::testing {

// Xvfb with trayer's panel along the bottom edge, which embeds tray icons
// (no window manager needed). Both are stopped by process id when destroyed.
class TrayHost {
public:
    static bool installed(); // Xvfb, trayer and xdotool are there

    TrayHost(); // throws std::runtime_error when the panel does not come up
    ~TrayHost();
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    const std::string& display() const { return x_.display(); }
    std::string displayEnv() const { return x_.displayEnv(); }

    // The program's icon: a small window of its class (WM_CLASS) that the
    // panel holds, waited for up to the time-out.
    std::optional<unsigned long>
    waitForIcon(const std::string& programClass,
                std::chrono::milliseconds timeout = std::chrono::seconds(15));

    // Mouse on the centre of a window, then one button pressed (and kept
    // down), released, or clicked. Buttons: 1 left, 2 middle, 3 right.
    bool press(unsigned long window, int button);
    bool release(unsigned long window, int button);
    bool click(unsigned long window, int button);

private:
    bool onWindow(unsigned long window, const std::string& action, int button);

    XvfbServer x_;
    std::unique_ptr<ChildProcess> trayer_;
    int panelTop_ = 0;
    int panelBottom_ = 0;
};

} // namespace vorlane::testing
