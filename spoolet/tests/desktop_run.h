// The real spoolet on a private X display, as the end-to-end tests start and watch it.
#pragma once

#include "testing/child_process.h"
#include "testing/cups_scheduler.h"
#include "testing/x_display.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace vorlane::spoolet::desktop {

using namespace vorlane::testing;

inline const char* const caption = "^Spoolet\\.$";

// Under LeakSanitizer: libdbus keeps the buffers of Qt's bus connection until
// exit. The run's own suppressions still apply.
inline std::string leakOptions(const std::string& folder) {
    const char* options = std::getenv("LSAN_OPTIONS");
    std::string text = options ? options : "";
    std::string suppressions;
    const std::string key = "suppressions=";
    if (const auto at = text.find(key); at != std::string::npos) {
        const auto end = text.find(':', at);
        std::ifstream original(text.substr(at + key.size(), end - at - key.size()));
        std::stringstream content;
        content << original.rdbuf();
        suppressions = content.str();
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    const std::string path = folder + "/lsan.supp";
    std::ofstream(path) << suppressions << "\nleak:libdbus-1.so\n";
    return "LSAN_OPTIONS=" + text + (text.empty() || text.back() == ':' ? "" : ":") + key + path;
}

// spoolet against the scheduler, on the display, with a private runtime
// folder; its standard error goes to the named artefact.
inline ProcessOptions spooletOptions(const CupsScheduler& cups, const std::string& displayEnv,
                                     const std::string& logName) {
    const std::filesystem::path runtime = cups.folder() + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ProcessOptions options({binFolder() + "/spoolet"}, cups.clientEnvironment());
    options.setEnv.push_back(displayEnv);
    options.setEnv.push_back("QT_QPA_PLATFORM=xcb");
    options.setEnv.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    options.setEnv.push_back(leakOptions(cups.folder()));
    options.unsetEnv = cups.unsetEnvironment();
    options.stderrPath = artifactPath(logName);
    return options;
}

inline bool formVisible(const std::string& display, std::chrono::milliseconds wait) {
    return waitForWindow(display, caption, wait).has_value();
}

// Whether the server has this one window mapped. A search over every window
// (xdotool search) ends in an X error, read as "no such window", whenever
// another window vanishes during it, so a known window is asked directly.
inline std::optional<bool> mapped(const std::string& display, unsigned long window) {
    const auto r = runCommand({"xwininfo", "-id", std::to_string(window)}, {"DISPLAY=" + display},
                              std::chrono::seconds(5));
    if (r.exitCode != 0)
        return std::nullopt;
    if (r.out.find("Map State: IsViewable") != std::string::npos)
        return true;
    if (r.out.find("Map State: IsUnMapped") != std::string::npos)
        return false;
    return std::nullopt;
}

inline bool becomes(const std::string& display, unsigned long window, bool shown) {
    return waitUntil([&] { return mapped(display, window) == shown; }, std::chrono::seconds(10));
}

// A left click at a point of the window (its top left corner is 0, 0).
inline bool clickAt(const std::string& display, unsigned long window, int x, int y) {
    const auto g = windowGeometry(display, window);
    return g && runCommand({"xdotool", "mousemove", std::to_string(g->x + x),
                            std::to_string(g->y + y), "click", "1"},
                           {"DISPLAY=" + display})
                        .exitCode == 0;
}

} // namespace vorlane::spoolet::desktop
