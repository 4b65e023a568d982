// Test fixture: a copy of kwin_wayland on a virtual output, started and stopped by pid.
#include "testing/kwin_session.h"

#include "testing/x_display.h"

#include <filesystem>
#include <stdexcept>

namespace vorlane::testing {

namespace fs = std::filesystem;

std::optional<std::string> KwinSession::missing() {
    if (!findOnPath("kwin_wayland"))
        return std::string("kwin_wayland is not installed (package kwin-wayland)");
    if (!SessionBus::installed())
        return std::string("dbus-daemon is not installed (package dbus)");
    return std::nullopt;
}

KwinSession::KwinSession(int width, int height) : folder_("vorlane-kwin") {
    homeCopy_ = folder_.home();
    const fs::path binary = fs::path(folder_.path()) / "kwin_wayland";
    fs::copy_file(*findOnPath("kwin_wayland"), binary);
    bus_ = std::make_unique<SessionBus>();
    const char* path = std::getenv("PATH");
    ProcessOptions options({"env", "-i", "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                            "HOME=" + folder_.home(), "XDG_RUNTIME_DIR=" + folder_.runtime(),
                            bus_->addressEnv(), "KWIN_COMPOSE=Q", binary.string(), "--virtual",
                            "--width", std::to_string(width), "--height", std::to_string(height),
                            "--socket", "wayland-vorlane", "--no-lockscreen"});
    options.stdoutPath = artifactPath("kwin.log");
    options.stderrPath = options.stdoutPath;
    kwin_ = std::make_unique<ChildProcess>(options);
    if (!waitForWaylandSocket(waylandSocket(), *kwin_)) {
        kwin_->stop();
        throw std::runtime_error("kwin_wayland did not come up; see " + options.stdoutPath);
    }
}

KwinSession::~KwinSession() {
    kwin_->stop();
}

std::vector<std::string> KwinSession::clientEnv() const {
    return {"WAYLAND_DISPLAY=" + waylandSocket(), "XDG_RUNTIME_DIR=" + folder_.clientRuntime(),
            "DISPLAY=", kNoSessionBusEnv};
}

} // namespace vorlane::testing
