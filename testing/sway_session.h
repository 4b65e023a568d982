// Test fixture: a headless sway compositor on a private runtime folder, with grim for screenshots.
#pragma once

#include "testing/child_process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// sway with its headless backend and the pixman renderer, on sockets in a
// folder of its own. sway refuses to run as root: a test run as root starts
// it as the unprivileged user "nobody", whose sockets root's clients still
// reach; any other user runs it as itself. Stopped by its process id and
// its folder removed when the object goes away.
class SwaySession {
public:
    struct Options {
        // The one output's size, as a custom mode (the headless output lists none).
        int width = 1280;
        int height = 1024;
        double scale = 1;
        // Lines added to the generated configuration.
        std::vector<std::string> extraConfig;
    };

    struct Output {
        std::string name; // "HEADLESS-1"
        bool active = false;
        int width = 0; // current mode, in device pixels
        int height = 0;
        double scale = 1;
        int x = 0; // its place in the layout, in logical pixels
        int y = 0;
    };

    // Why the compositor cannot run here (sway, swaymsg or grim missing), or
    // nothing when it can: tests skip only for this.
    static std::optional<std::string> missing();

    SwaySession(); // Options{}
    // Throws std::runtime_error when sway does not come up with an active output.
    explicit SwaySession(const Options& options);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    pid_t pid() const { return sway_->pid(); }
    bool running() { return sway_->running(); }
    const std::string& folder() const { return folder_; }
    // The compositor's socket, as an absolute path (WAYLAND_DISPLAY takes one).
    std::string waylandSocket() const;

    // What a client of this compositor needs: WAYLAND_DISPLAY (absolute),
    // SWAYSOCK, and an XDG_RUNTIME_DIR of the client's own (0700).
    std::vector<std::string> clientEnv() const;

    // swaymsg against this compositor's IPC socket.
    CommandResult swaymsg(const std::vector<std::string>& args,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The outputs as sway reports them; empty when it does not answer.
    std::vector<Output> outputs() const;

    // What the whole output shows, saved by grim into a PNG file.
    bool screenshot(const std::string& pngPath) const;

private:
    std::string folder_;
    std::string swayRuntime_;
    std::string clientRuntime_;
    std::string ipcSocket_;
    std::unique_ptr<ChildProcess> sway_;
};

} // namespace vorlane::testing
