// Test fixture: kwin_wayland with one virtual output, on a private runtime folder and session bus.
#pragma once

#include "testing/child_process.h"
#include "testing/compositor_folder.h"
#include "testing/session_bus.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// kwin_wayland --virtual, run from a plain copy of the binary (the installed
// one carries a file capability that containers refuse). Stopped by its
// process id, its folder removed, when the object goes away.
class KwinSession {
public:
    // Why kwin cannot run here, or nothing when it can.
    static std::optional<std::string> missing();

    // Throws std::runtime_error when kwin does not come up. Its output goes
    // to the artifact logName.
    KwinSession(int width = 1280, int height = 1024, const std::string& logName = "kwin.log");
    ~KwinSession();
    KwinSession(const KwinSession&) = delete;
    KwinSession& operator=(const KwinSession&) = delete;

    pid_t pid() const { return kwin_->pid(); }
    bool running() { return kwin_->running(); }
    std::string waylandSocket() const { return folder_.runtime() + "/wayland-vorlane"; }

    // What a client needs: WAYLAND_DISPLAY (absolute), its own XDG_RUNTIME_DIR,
    // no X display, and a session bus on which nothing answers.
    std::vector<std::string> clientEnv() const;

    // Runs a script of kwin's own (JavaScript, with workspace and friends)
    // through its D-Bus scripting interface. The script calls report(text)
    // for each line it answers; those lines come back in order. Nothing when
    // the script did not run to its end within the time-out.
    std::optional<std::vector<std::string>>
    runScript(const std::string& source,
              std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    CompositorFolder folder_;
    std::string logPath_;
    int scripts_ = 0;
    std::unique_ptr<SessionBus> bus_;
    std::unique_ptr<ChildProcess> kwin_;
};

} // namespace vorlane::testing
