// Test fixture: a headless weston started and stopped by pid.
#include "testing/weston_session.h"

#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <filesystem>
#include <stdexcept>

namespace vorlane::testing {

std::optional<std::string> WestonSession::missing() {
    if (!findOnPath("weston"))
        return std::string("weston is not installed (package weston)");
    if (!findOnPath("weston-screenshooter"))
        return std::string("weston-screenshooter is not installed (package weston)");
    return std::nullopt;
}

WestonSession::WestonSession(int width, int height) : folder_("vorlane-weston") {
    std::vector<std::string> argv = cleanEnvCommand(folder_.home(), folder_.runtime());
    argv.insert(argv.end(),
                {noSessionBusEnv, "weston", "--backend=headless-backend.so", "--use-pixman",
                 "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                 "--socket=wayland-vorlane", "--no-config", "--idle-time=0", "--debug"});
    ProcessOptions options(argv);
    options.stdoutPath = artifactPath("weston.log");
    options.stderrPath = options.stdoutPath;
    weston_ = std::make_unique<ChildProcess>(options);
    if (!waitForWaylandSocket(waylandSocket(), *weston_)) {
        weston_->stop();
        throw std::runtime_error("weston did not come up" + seeLog(options.stdoutPath));
    }
}

WestonSession::~WestonSession() {
    weston_->stop();
}

std::vector<std::string> WestonSession::clientEnv() const {
    return {"WAYLAND_DISPLAY=" + waylandSocket(), "XDG_RUNTIME_DIR=" + folder_.clientRuntime(),
            "DISPLAY=", noSessionBusEnv};
}

bool WestonSession::screenshot(const std::string& pngPath) const {
    // The screenshooter writes a file named for the time into its working
    // folder: give it an empty one of its own.
    namespace fs = std::filesystem;
    const fs::path shots = fs::path(folder_.path()) / "shots";
    fs::remove_all(shots);
    fs::create_directories(shots);
    ProcessOptions options({"weston-screenshooter"}, clientEnv());
    options.workingDirectory = shots.string();
    ChildProcess shooter(options);
    const auto status = shooter.waitFor(std::chrono::seconds(20));
    if (!status || ChildProcess::exitCode(*status) != 0)
        return false;
    for (const auto& entry : fs::directory_iterator(shots))
        if (entry.path().extension() == ".png") {
            fs::copy_file(entry.path(), pngPath, fs::copy_options::overwrite_existing);
            return true;
        }
    return false;
}

} // namespace vorlane::testing
