// Test fixture: mutter nested on a private Xvfb with dummy monitor modes, on a private session bus.
#pragma once

#include "testing/child_process.h"
#include "testing/compositor_folder.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// mutter --nested --wayland inside an Xvfb window, its one monitor offering
// the modes given (MUTTER_DEBUG_DUMMY_MODE_SPECS, "WxH@R" joined by colons).
// Stopped by its process id, with its bus, X server and folder, when the
// object goes away.
class MutterSession {
public:
    struct Monitor {
        std::string connector;
        int width = 0; // the mode in effect
        int height = 0;
        double scale = 0; // of its logical monitor
        bool primary = false;
        int x = 0; // its logical monitor's place in the layout
        int y = 0;
        friend bool operator==(const Monitor&, const Monitor&) = default;
    };

    // How mutter places logical monitors: in the mode's pixels (its default),
    // or in logical pixels, a monitor's size being its mode's over its scale
    // (GNOME's fractional scaling, mutter's scale-monitor-framebuffer).
    enum class Layout { physical, logical };

    static std::optional<std::string> missing();

    // Whether mutter also runs its X server for X11 clients (XWayland), as a
    // GNOME session does.
    enum class X11 { none, xwayland };

    // Throws std::runtime_error when mutter does not come up.
    explicit MutterSession(const std::string& modes = "2560x1600@60:1280x1024@60:1024x768@60",
                           const std::string& xvfbScreen = "2560x1600x24", int monitorCount = 1,
                           Layout layout = Layout::physical, X11 x11 = X11::none);
    ~MutterSession();
    MutterSession(const MutterSession&) = delete;
    MutterSession& operator=(const MutterSession&) = delete;

    pid_t pid() const { return mutter_->pid(); }
    bool running() { return mutter_->running(); }
    std::string waylandSocket() const { return folder_.runtime() + "/wayland-vorlane"; }
    const SessionBus& bus() const { return *bus_; }
    // The X display mutter's nested window is on: a grab of its root shows
    // what mutter's monitor shows.
    const std::string& xDisplay() const { return xvfb_->display(); }

    // What a client needs: WAYLAND_DISPLAY (absolute), its own XDG_RUNTIME_DIR,
    // the session bus mutter is on, and no X display.
    std::vector<std::string> clientEnv() const;
    // With XWayland, what an X11 client of it needs besides: DISPLAY and the
    // XAUTHORITY file mutter wrote (empty without XWayland).
    std::vector<std::string> xwaylandEnv() const;

    // gdbus against mutter's DisplayConfig.
    CommandResult displayConfig(const std::string& method,
                                const std::vector<std::string>& args) const;

    // The first monitor of each logical monitor (those lit), in mutter's
    // order; empty when it does not answer.
    std::vector<Monitor> monitors() const;
    // The one of the primary logical monitor; nothing when there is none.
    std::optional<Monitor> primaryMonitor() const;

    // Applies a layout (ApplyMonitorsConfig's a(iiduba(ssa{sv})) as GVariant
    // text) as temporary; true when accepted.
    bool applyLayout(const std::string& layout) const;
    // One mode and scale for the primary monitor alone.
    bool apply(const std::string& modeId, double scale) const;

private:
    bool findXwayland(const std::string& logPath);

    CompositorFolder folder_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<SessionBus> bus_;
    std::unique_ptr<ChildProcess> mutter_;
    std::string xwaylandDisplay_;
    std::string xwaylandAuthority_;
};

} // namespace vorlane::testing
