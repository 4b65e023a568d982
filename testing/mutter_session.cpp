// Test fixture: nested mutter with dummy modes, read and driven through gdbus.
#include "testing/mutter_session.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vorlane::testing {

namespace fs = std::filesystem;

std::optional<std::string> MutterSession::missing() {
    for (const char* program : {"mutter", "Xvfb", "gdbus"})
        if (!findOnPath(program))
            return std::string(program) +
                   " is not installed (packages mutter, xvfb, libglib2.0-bin)";
    if (!SessionBus::installed())
        return std::string("dbus-daemon is not installed (package dbus)");
    return std::nullopt;
}

MutterSession::MutterSession(const std::string& modes, const std::string& xvfbScreen,
                             int monitorCount, Layout layout, X11 x11)
    : folder_("vorlane-mutter") {
    xvfb_ = std::make_unique<XvfbServer>(xvfbScreen);
    bus_ = std::make_unique<SessionBus>();
    std::vector<std::string> argv = cleanEnvCommand(folder_.home(), folder_.runtime());
    argv.insert(argv.end(),
                {xvfb_->displayEnv(), bus_->addressEnv(), "MUTTER_DEBUG_DUMMY_MODE_SPECS=" + modes,
                 "MUTTER_DEBUG_NUM_DUMMY_MONITORS=" + std::to_string(monitorCount)});
    if (layout == Layout::logical) {
        // mutter's settings from a key file in the private home.
        const fs::path settings = fs::path(folder_.home()) / ".config/glib-2.0/settings";
        fs::create_directories(settings);
        std::ofstream keyfile(settings / "keyfile");
        keyfile << "[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n";
        if (!keyfile.flush())
            throw std::runtime_error("cannot write mutter's settings in " + settings.string());
        argv.push_back("GSETTINGS_BACKEND=keyfile");
    }
    argv.insert(argv.end(),
                {"mutter", "--nested", "--wayland", "--wayland-display=wayland-vorlane"});
    if (x11 == X11::none)
        argv.push_back("--no-x11");
    ProcessOptions options(argv);
    // Its log is read for XWayland's display: one of its own, not the file
    // another test's mutter may be writing at the same time.
    options.stdoutPath =
        artifactPath(x11 == X11::xwayland ? "mutter-xwayland-" + std::to_string(getpid()) + ".log"
                                          : "mutter.log");
    options.stderrPath = options.stdoutPath;
    mutter_ = std::make_unique<ChildProcess>(options);
    const bool ready = waitForWaylandSocket(waylandSocket(), *mutter_) &&
                       waitUntil([&] { return !mutter_->running() || primaryMonitor(); },
                                 std::chrono::seconds(60)) &&
                       mutter_->running();
    if (!ready) {
        mutter_->stop();
        throw std::runtime_error("mutter did not come up" + seeLog(options.stdoutPath));
    }
    if (x11 == X11::xwayland && !findXwayland(options.stdoutPath)) {
        mutter_->stop();
        throw std::runtime_error("mutter's XWayland did not come up" + seeLog(options.stdoutPath));
    }
}

// mutter names the display in its log ("Using public X11 display :1, ...")
// and writes the authority file into its runtime folder.
bool MutterSession::findXwayland(const std::string& logPath) {
    static const std::regex named("Using public X11 display (:[0-9]+)");
    return waitUntil(
        [&] {
            std::ifstream log(logPath);
            const std::string text((std::istreambuf_iterator<char>(log)),
                                   std::istreambuf_iterator<char>());
            std::smatch match;
            if (!std::regex_search(text, match, named))
                return false;
            xwaylandDisplay_ = match[1];
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(folder_.runtime(), ignored))
                if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
                    xwaylandAuthority_ = entry.path().string();
            return !xwaylandAuthority_.empty() &&
                   runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, xwaylandEnv(),
                              std::chrono::seconds(5))
                           .out.find("window id") != std::string::npos;
        },
        std::chrono::seconds(30));
}

std::vector<std::string> MutterSession::xwaylandEnv() const {
    if (xwaylandDisplay_.empty())
        return {};
    return {"DISPLAY=" + xwaylandDisplay_, "XAUTHORITY=" + xwaylandAuthority_};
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
std::vector<MutterSession::Monitor> MutterSession::monitors() const {
    std::vector<Monitor> list;
    const CommandResult r = displayConfig("GetCurrentState", {});
    if (r.exitCode != 0)
        return list;
    static const std::regex logical(
        R"(\((-?\d+), (-?\d+), ([0-9.]+), (?:uint32 )?\d+, (true|false), \[\('([^']*)')");
    static const std::regex current(
        R"(\('[^']*', (\d+), (\d+), [0-9.]+, [0-9.]+, \[[^\]]*\], \{[^}]*'is-current': <true>)");
    for (std::sregex_iterator lm(r.out.begin(), r.out.end(), logical), end; lm != end; ++lm) {
        Monitor monitor{.connector = (*lm)[5],
                        .scale = std::stod((*lm)[3]),
                        .primary = (*lm)[4] == "true",
                        .x = std::stoi((*lm)[1]),
                        .y = std::stoi((*lm)[2])};
        // The monitor's own entry, up to the next one: its current mode.
        const std::size_t at = r.out.find("(('" + monitor.connector + "'");
        if (at == std::string::npos)
            return {};
        const std::size_t next = r.out.find("(('", at + 3);
        const std::string entry = r.out.substr(at, next == std::string::npos ? next : next - at);
        std::smatch mode;
        if (std::regex_search(entry, mode, current)) {
            monitor.width = std::stoi(mode[1]);
            monitor.height = std::stoi(mode[2]);
        }
        list.push_back(monitor);
    }
    return list;
}

std::optional<MutterSession::Monitor> MutterSession::primaryMonitor() const {
    for (const Monitor& monitor : monitors()) {
        if (monitor.primary)
            return monitor;
    }
    return std::nullopt;
}

bool MutterSession::applyLayout(const std::string& layout) const {
    const CommandResult state = displayConfig("GetCurrentState", {});
    std::smatch serial;
    static const std::regex serialPattern(R"(^\(uint32 (\d+),)");
    if (state.exitCode != 0 || !std::regex_search(state.out, serial, serialPattern))
        return false;
    return displayConfig("ApplyMonitorsConfig", {serial[1], "1", layout, "{}"}).exitCode == 0;
}

bool MutterSession::apply(const std::string& modeId, double scale) const {
    const auto monitor = primaryMonitor();
    if (!monitor)
        return false;
    std::ostringstream layout;
    layout << std::fixed << std::setprecision(6) << "[(0, 0, " << scale << ", 0, true, [('"
           << monitor->connector << "', '" << modeId << "', {})])]";
    return applyLayout(layout.str());
}

} // namespace vorlane::testing
