// Private X servers for tests, and what tests do on them: find a window,
// grab it into a PNG.
#pragma once

#include "testing/child_process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// An X server started with -displayfd, so that it picks a free display number
// itself and tells it once it accepts connections.
class XServer {
public:
    // argv without -displayfd; throws std::runtime_error when the server does
    // not come up within the time-out (its log is then in logPath).
    XServer(std::vector<std::string> argv, const std::string& logPath,
            std::chrono::milliseconds timeout = std::chrono::seconds(20));

    const std::string& display() const { return display_; }
    std::string displayEnv() const { return "DISPLAY=" + display_; }
    pid_t pid() const { return process_->pid(); }
    bool running() { return process_->running(); }
    void stop() { process_->stop(); }

private:
    std::unique_ptr<ChildProcess> process_;
    std::string display_;
};

// Xvfb with one 24-bit screen: for screenshots and end-to-end window runs.
class XvfbServer : public XServer {
public:
    explicit XvfbServer(const std::string& screen = "1280x1024x24");
};

// The first visible window whose name (title) matches the regular expression,
// waited for up to the time-out; its X window id.
std::optional<unsigned long>
waitForWindow(const std::string& display, const std::string& namePattern,
              std::chrono::milliseconds timeout = std::chrono::seconds(15));

// Same, by WM_CLASS (a Qt program's class is its executable's name).
std::optional<unsigned long>
waitForWindowClass(const std::string& display, const std::string& classPattern,
                   std::chrono::milliseconds timeout = std::chrono::seconds(15));

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<WindowGeometry> windowGeometry(const std::string& display, unsigned long window);

// Saves what the window (0: the whole screen) shows into a PNG file.
bool grabWindow(const std::string& display, unsigned long window, const std::string& pngPath);

// Where a test leaves its artefacts (screenshots): $VORLANE_ARTIFACTS/<name>,
// the folder created when needed.
std::string artifactPath(const std::string& name);

// The folder of the suite's built programs ($VORLANE_BIN).
std::string binFolder();

// The folder of the helpers that tests and the demo run (vorlane_grab, ...),
// kept out of the programs' folder ($VORLANE_TOOLS).
std::string toolFolder();

} // namespace vorlane::testing
