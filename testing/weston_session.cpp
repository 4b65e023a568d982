// Test fixture: a headless weston started and stopped by pid.
#include "testing/weston_session.h"

#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <stdexcept>

namespace vorlane::testing {

std::optional<std::string> WestonSession::missing() {
    if (!findOnPath("weston"))
        return std::string("weston is not installed (package weston)");
    return std::nullopt;
}

WestonSession::WestonSession(int width, int height) : folder_("vorlane-weston") {
    const char* path = std::getenv("PATH");
    ProcessOptions options({"env", "-i", "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                            "HOME=" + folder_.home(), "XDG_RUNTIME_DIR=" + folder_.runtime(),
                            kNoSessionBusEnv, "weston", "--backend=headless-backend.so",
                            "--use-pixman", "--width=" + std::to_string(width),
                            "--height=" + std::to_string(height), "--socket=wayland-vorlane",
                            "--no-config", "--idle-time=0"});
    options.stdoutPath = artifactPath("weston.log");
    options.stderrPath = options.stdoutPath;
    weston_ = std::make_unique<ChildProcess>(options);
    if (!waitForWaylandSocket(waylandSocket(), *weston_)) {
        weston_->stop();
        throw std::runtime_error("weston did not come up; see " + options.stdoutPath);
    }
}

WestonSession::~WestonSession() {
    weston_->stop();
}

std::vector<std::string> WestonSession::clientEnv() const {
    return {"WAYLAND_DISPLAY=" + waylandSocket(), "XDG_RUNTIME_DIR=" + folder_.clientRuntime(),
            "DISPLAY=", kNoSessionBusEnv};
}

} // namespace vorlane::testing
