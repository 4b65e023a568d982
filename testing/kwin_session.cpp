// Test fixture: a copy of kwin_wayland on a virtual output, started and stopped by pid.
#include "testing/kwin_session.h"

#include "testing/x_display.h"

#include <filesystem>
#include <fstream>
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

KwinSession::KwinSession(int width, int height, const std::string& logName)
    : folder_("vorlane-kwin") {
    const fs::path binary = fs::path(folder_.path()) / "kwin_wayland";
    fs::copy_file(*findOnPath("kwin_wayland"), binary);
    bus_ = std::make_unique<SessionBus>();
    std::vector<std::string> argv = cleanEnvCommand(folder_.home(), folder_.runtime());
    argv.insert(argv.end(), {bus_->addressEnv(), "KWIN_COMPOSE=Q", binary.string(), "--virtual",
                             "--width", std::to_string(width), "--height", std::to_string(height),
                             "--socket", "wayland-vorlane", "--no-lockscreen"});
    ProcessOptions options(argv);
    logPath_ = artifactPath(logName);
    options.stdoutPath = logPath_;
    options.stderrPath = options.stdoutPath;
    kwin_ = std::make_unique<ChildProcess>(options);
    if (!waitForWaylandSocket(waylandSocket(), *kwin_)) {
        kwin_->stop();
        throw std::runtime_error("kwin_wayland did not come up" + seeLog(options.stdoutPath));
    }
}

KwinSession::~KwinSession() {
    kwin_->stop();
}

std::vector<std::string> KwinSession::clientEnv() const {
    return {"WAYLAND_DISPLAY=" + waylandSocket(), "XDG_RUNTIME_DIR=" + folder_.clientRuntime(),
            "DISPLAY=", noSessionBusEnv};
}

std::optional<std::vector<std::string>> KwinSession::runScript(const std::string& source,
                                                               std::chrono::milliseconds timeout) {
    // kwin writes what a script prints to its log as "js: TEXT": each line of
    // this script carries a tag of its own, and a last one says it ended.
    const std::string name = "vorlane-script-" + std::to_string(++scripts_);
    const std::string tag = "js: " + name + " ";
    const std::string file = folder_.path() + "/" + name + ".js";
    {
        std::ofstream out(file);
        out << "function report(text) { print(\"" << name << " \" + text); }\n"
            << source << "\nprint(\"" << name << " end\");\n";
        if (!out)
            return std::nullopt;
    }
    const auto call = [&](const std::vector<std::string>& method) {
        std::vector<std::string> argv = {"gdbus",        "call",          "--session",  "--dest",
                                         "org.kde.KWin", "--object-path", "/Scripting", "--method"};
        argv.insert(argv.end(), method.begin(), method.end());
        return runCommand(argv, {bus_->addressEnv()}).exitCode == 0;
    };
    // The log keeps earlier runs' lines: read only what comes after now.
    std::error_code error;
    const auto start = fs::file_size(logPath_, error);
    if (error)
        return std::nullopt;
    if (!call({"org.kde.kwin.Scripting.loadScript", file, name}) ||
        !call({"org.kde.kwin.Scripting.start"}))
        return std::nullopt;
    std::vector<std::string> lines;
    bool ended = false;
    waitUntil(
        [&] {
            std::ifstream log(logPath_);
            log.seekg(std::streamoff(start));
            std::string line;
            lines.clear();
            while (std::getline(log, line)) {
                const auto at = line.find(tag);
                if (at == std::string::npos)
                    continue;
                const std::string text = line.substr(at + tag.size());
                if (text == "end")
                    return ended = true;
                lines.push_back(text);
            }
            return false;
        },
        timeout);
    call({"org.kde.kwin.Scripting.unloadScript", name});
    if (!ended)
        return std::nullopt;
    return lines;
}

} // namespace vorlane::testing
