// Test helper: the private folders a Wayland compositor started by a test lives in, and the wait
// for its socket.
#pragma once

#include "testing/child_process.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// A folder of its own under TMPDIR holding the compositor's runtime folder
// (run/, 0700), its home (home/) and a client's runtime folder (client/,
// 0700): nothing of the test's own session is shared. Removed with all it
// holds when the object goes away.
class CompositorFolder {
public:
    explicit CompositorFolder(const std::string& prefix); // throws std::runtime_error
    ~CompositorFolder();
    CompositorFolder(const CompositorFolder&) = delete;
    CompositorFolder& operator=(const CompositorFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string runtime() const { return path_ + "/run"; }
    std::string home() const { return path_ + "/home"; }
    std::string clientRuntime() const { return path_ + "/client"; }

private:
    std::string path_;
};

// The start of a command line that runs a program with nothing of this
// process's environment but PATH (and the mark of scripts/leftover_check):
// "env -i PATH=... HOME=home XDG_CONFIG_HOME=home/.config ...
// XDG_RUNTIME_DIR=runtime MESA_SHADER_CACHE_DIR=...", every XDG folder inside
// that home and the shader cache among the run's artifacts. Further
// NAME=value entries and the program follow.
std::vector<std::string> cleanEnvCommand(const std::string& home, const std::string& runtime);

// Waits until a client can connect to the Wayland socket at that path (and
// the compositor still runs); false at the time-out.
bool waitForWaylandSocket(const std::string& socketPath, ChildProcess& compositor,
                          std::chrono::milliseconds timeout = std::chrono::seconds(60));

} // namespace vorlane::testing
