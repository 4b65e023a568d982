// openbox, then tint2 (which waits for a window manager), mutter, or xfwm4 and XFCE's panel, on a
// private Xvfb.
#include "testing/x_desktop.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vorlane::testing {

namespace fs = std::filesystem;

// XFCE's settings store, started by hand: the private bus activates nothing.
const char* const xfconfd = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";

std::optional<std::string> XDesktop::missing(Manager manager) {
    for (const char* program : {"Xvfb", "xdotool", "xprop"})
        if (!findOnPath(program))
            return std::string(program) + " is not installed (packages xvfb, xdotool, x11-utils)";
    if (manager == Manager::mutter) {
        if (!findOnPath("mutter"))
            return std::string("mutter is not installed (package mutter)");
        if (!SessionBus::installed())
            return std::string("dbus-daemon is not installed (package dbus)");
        return std::nullopt;
    }
    if (manager == Manager::xfwm4) {
        for (const char* program : {"xfwm4", "xfce4-panel"})
            if (!findOnPath(program))
                return std::string(program) + " is not installed (packages xfwm4, xfce4-panel)";
        if (!fs::exists(xfconfd))
            return std::string("xfconfd is not installed (package xfconf)");
        if (!SessionBus::installed())
            return std::string("dbus-daemon is not installed (package dbus)");
        return std::nullopt;
    }
    for (const char* program : {"openbox", "tint2"})
        if (!findOnPath(program))
            return std::string(program) + " is not installed (packages openbox, tint2)";
    return std::nullopt;
}

XDesktop::XDesktop(const std::string& screen, Manager manager) : x_(screen) {
    std::string pattern = (fs::temp_directory_path() / "vorlane-desktop.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the desktop's folder");
    folder_ = pattern;
    // Their settings and caches go into the private home, never the user's.
    std::vector<std::string> env = {displayEnv(), "HOME=" + folder_,
                                    "XDG_CONFIG_HOME=" + folder_ + "/config",
                                    "XDG_CACHE_HOME=" + folder_ + "/cache"};
    auto fail = [&](const std::string& what, const std::string& log) {
        if (tint2_)
            tint2_->stop();
        if (manager_)
            manager_->stop();
        if (settings_)
            settings_->stop();
        bus_.reset();
        fs::remove_all(folder_);
        throw std::runtime_error(what + " did not come up" + seeLog(log));
    };

    const std::string name = manager == Manager::mutter  ? "mutter"
                             : manager == Manager::xfwm4 ? "xfwm4"
                                                         : "openbox";
    std::vector<std::string> argv = {name};
    if (manager == Manager::xfwm4) {
        bus_ = std::make_unique<SessionBus>();
        env.push_back(bus_->addressEnv());
        ProcessOptions settings({xfconfd}, env);
        settings.stdoutPath = artifactPath("xfconfd.log");
        settings.stderrPath = settings.stdoutPath;
        settings_ = std::make_unique<ChildProcess>(settings);
        // No compositing: Xvfb has no GL, and the stacking is what is looked at.
        argv = {"xfwm4", "--compositor=off"};
    }
    if (manager == Manager::mutter) {
        // mutter wants a session bus and a runtime folder of its own.
        bus_ = std::make_unique<SessionBus>();
        const std::string runtime = folder_ + "/runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        env.insert(env.end(), {bus_->addressEnv(), "XDG_RUNTIME_DIR=" + runtime});
        argv = {"mutter", "--x11", "--replace"};
    }
    ProcessOptions wm(argv, env);
    wm.stdoutPath = artifactPath(name + ".log");
    wm.stderrPath = wm.stdoutPath;
    manager_ = std::make_unique<ChildProcess>(wm);
    const bool managed = waitUntil(
        [&] {
            return runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {displayEnv()},
                              std::chrono::seconds(5))
                       .out.find("window id") != std::string::npos;
        },
        std::chrono::seconds(20));
    if (!managed)
        fail(name, wm.stdoutPath);
    if (manager == Manager::mutter)
        return;

    // XFCE's panels, at their first start, take the default layout (a bar
    // along the top, a launcher bar at the bottom) without asking.
    const std::string panelName = manager == Manager::xfwm4 ? "xfce4-panel" : "tint2";
    ProcessOptions panel({panelName}, env);
    panel.stdoutPath = artifactPath(panelName + ".log");
    panel.stderrPath = panel.stdoutPath;
    tint2_ = std::make_unique<ChildProcess>(panel);
    std::optional<WindowGeometry> geometry;
    waitUntil(
        [&] {
            const auto window =
                waitForWindowClass(display(), "^" + panelName + "$", std::chrono::seconds(1));
            geometry = window ? windowGeometry(display(), *window) : std::nullopt;
            // xfce4-panel maps a small window of its own first.
            return geometry && geometry->width > 100;
        },
        std::chrono::seconds(20));
    if (!geometry)
        fail(panelName, panel.stdoutPath);
    panel_ = *geometry;
}

XDesktop::~XDesktop() {
    if (tint2_)
        tint2_->stop();
    manager_->stop();
    if (settings_)
        settings_->stop();
    bus_.reset();
    x_.stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace vorlane::testing
