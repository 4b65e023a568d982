// Test fixture: nested mutter with dummy modes, read and driven through gdbus.
#include "testing/mutter_session.h"

#include <iomanip>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace vorlane::testing {

std::optional<std::string> MutterSession::missing() {
    for (const char* program : {"mutter", "Xvfb", "gdbus"})
        if (!findOnPath(program))
            return std::string(program) +
                   " is not installed (packages mutter, xvfb, libglib2.0-bin)";
    if (!SessionBus::installed())
        return std::string("dbus-daemon is not installed (package dbus)");
    return std::nullopt;
}

MutterSession::MutterSession(const std::string& modes, const std::string& xvfbScreen)
    : folder_("vorlane-mutter") {
    xvfb_ = std::make_unique<XvfbServer>(xvfbScreen);
    bus_ = std::make_unique<SessionBus>();
    const char* path = std::getenv("PATH");
    ProcessOptions options({"env", "-i", "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                            "HOME=" + folder_.home(), "XDG_RUNTIME_DIR=" + folder_.runtime(),
                            xvfb_->displayEnv(), bus_->addressEnv(),
                            "MUTTER_DEBUG_DUMMY_MODE_SPECS=" + modes, "mutter", "--nested",
                            "--wayland", "--no-x11", "--wayland-display=wayland-vorlane"});
    options.stdoutPath = artifactPath("mutter.log");
    options.stderrPath = options.stdoutPath;
    mutter_ = std::make_unique<ChildProcess>(options);
    const bool ready = waitForWaylandSocket(waylandSocket(), *mutter_) &&
                       waitUntil([&] { return !mutter_->running() || primaryMonitor(); },
                                 std::chrono::seconds(60)) &&
                       mutter_->running();
    if (!ready) {
        mutter_->stop();
        throw std::runtime_error("mutter did not come up; see " + options.stdoutPath);
    }
}

MutterSession::~MutterSession() {
    mutter_->stop();
}

std::vector<std::string> MutterSession::clientEnv() const {
    return {"WAYLAND_DISPLAY=" + waylandSocket(), "XDG_RUNTIME_DIR=" + folder_.clientRuntime(),
            bus_->addressEnv(), "DISPLAY="};
}

CommandResult MutterSession::displayConfig(const std::string& method,
                                           const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"gdbus",
                                     "call",
                                     "--session",
                                     "--dest",
                                     "org.gnome.Mutter.DisplayConfig",
                                     "--object-path",
                                     "/org/gnome/Mutter/DisplayConfig",
                                     "--method",
                                     "org.gnome.Mutter.DisplayConfig." + method};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, {bus_->addressEnv()}, std::chrono::seconds(20));
}

// gdbus prints GetCurrentState as GVariant text; the few fields read here
// are found with patterns over it.
std::optional<MutterSession::Monitor> MutterSession::primaryMonitor() const {
    const CommandResult r = displayConfig("GetCurrentState", {});
    if (r.exitCode != 0)
        return std::nullopt;
    static const std::regex logical(
        R"(\((-?\d+), (-?\d+), ([0-9.]+), (?:uint32 )?\d+, true, \[\('([^']*)')");
    std::smatch lm;
    if (!std::regex_search(r.out, lm, logical))
        return std::nullopt;
    Monitor monitor{lm[4], 0, 0, std::stod(lm[3])};
    // The monitor's entry, then its current mode.
    const std::size_t at = r.out.find("(('" + monitor.connector + "'");
    if (at == std::string::npos)
        return std::nullopt;
    const std::string rest = r.out.substr(at);
    static const std::regex current(
        R"(\('[^']*', (\d+), (\d+), [0-9.]+, [0-9.]+, \[[^\]]*\], \{[^}]*'is-current': <true>)");
    std::smatch mode;
    if (!std::regex_search(rest, mode, current))
        return std::nullopt;
    monitor.width = std::stoi(mode[1]);
    monitor.height = std::stoi(mode[2]);
    return monitor;
}

bool MutterSession::apply(const std::string& modeId, double scale) const {
    const CommandResult state = displayConfig("GetCurrentState", {});
    const auto monitor = primaryMonitor();
    std::smatch serial;
    static const std::regex serialPattern(R"(^\(uint32 (\d+),)");
    if (!monitor || !std::regex_search(state.out, serial, serialPattern))
        return false;
    std::ostringstream layout;
    layout << std::fixed << std::setprecision(6) << "[(0, 0, " << scale << ", 0, true, [('"
           << monitor->connector << "', '" << modeId << "', {})])]";
    return displayConfig("ApplyMonitorsConfig", {serial[1], "1", layout.str(), "{}"}).exitCode == 0;
}

} // namespace vorlane::testing
