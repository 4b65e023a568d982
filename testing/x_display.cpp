// Private X servers on free display numbers, and xdotool/grab helpers.
#include "testing/x_display.h"

#include "posix/unique_fd.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vorlane::testing {
namespace {

std::optional<unsigned long> firstWindow(const std::string& out) {
    std::istringstream lines(out);
    unsigned long id = 0;
    if (lines >> id)
        return id;
    return std::nullopt;
}

std::optional<unsigned long> searchWindow(const std::string& display, const char* how,
                                          const std::string& pattern,
                                          std::chrono::milliseconds timeout) {
    std::optional<unsigned long> found;
    waitUntil(
        [&] {
            const auto r = runCommand({"xdotool", "search", "--onlyvisible", how, pattern},
                                      {"DISPLAY=" + display}, std::chrono::seconds(5));
            found = r.exitCode == 0 ? firstWindow(r.out) : std::nullopt;
            return found.has_value();
        },
        timeout);
    return found;
}

} // namespace

XServer::XServer(std::vector<std::string> argv, const std::string& logPath,
                 std::chrono::milliseconds timeout) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const posix::UniqueFd readEnd(fds[0]);
    posix::UniqueFd writeEnd(fds[1]);
    argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(writeEnd.get())});
    ProcessOptions options;
    options.argv = std::move(argv);
    options.stdoutPath = logPath;
    options.stderrPath = logPath;
    options.inheritFds = {writeEnd.get()};
    process_ = std::make_unique<ChildProcess>(options);
    writeEnd.reset(); // the server holds its own copy now
    const std::string number = readLineWithin(readEnd.get(), timeout);
    if (number.empty()) {
        process_->stop();
        throw std::runtime_error("X server did not start" + seeLog(logPath));
    }
    display_ = ":" + number;
}

XvfbServer::XvfbServer(const std::string& screen)
    : XServer({"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
              artifactPath("xvfb.log")) {}

std::optional<unsigned long> waitForWindow(const std::string& display,
                                           const std::string& namePattern,
                                           std::chrono::milliseconds timeout) {
    return searchWindow(display, "--name", namePattern, timeout);
}

std::optional<unsigned long> waitForWindowClass(const std::string& display,
                                                const std::string& classPattern,
                                                std::chrono::milliseconds timeout) {
    return searchWindow(display, "--class", classPattern, timeout);
}

std::optional<WindowGeometry> windowGeometry(const std::string& display, unsigned long window) {
    const auto r = runCommand({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)},
                              {"DISPLAY=" + display}, std::chrono::seconds(5));
    if (r.exitCode != 0)
        return std::nullopt;
    WindowGeometry g;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g;
}

bool grabWindow(const std::string& display, unsigned long window, const std::string& pngPath) {
    const auto r =
        runCommand({toolFolder() + "/vorlane_grab", std::to_string(window), pngPath},
                   {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"}, std::chrono::seconds(20));
    return r.exitCode == 0;
}

std::string artifactPath(const std::string& name) {
    const char* dir = std::getenv("VORLANE_ARTIFACTS");
    const std::filesystem::path base = dir && *dir ? dir : VORLANE_ARTIFACTS_DIR;
    std::filesystem::create_directories(base);
    return (base / name).string();
}

std::string binFolder() {
    const char* dir = std::getenv("VORLANE_BIN");
    return dir && *dir ? dir : VORLANE_BIN_DIR;
}

std::string toolFolder() {
    const char* dir = std::getenv("VORLANE_TOOLS");
    return dir && *dir ? dir : VORLANE_TOOLS_DIR;
}

} // namespace vorlane::testing
