// Test fixture: kwin_wayland with one virtual output, on a private runtime folder and session bus.
#pragma once

#include "testing/child_process.h"
#include "testing/compositor_folder.h"
#include "testing/session_bus.h"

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

    // Throws std::runtime_error when kwin does not come up.
    KwinSession(int width = 1280, int height = 1024);
    ~KwinSession();
    KwinSession(const KwinSession&) = delete;
    KwinSession& operator=(const KwinSession&) = delete;

    pid_t pid() const { return kwin_->pid(); }
    bool running() { return kwin_->running(); }
    std::string waylandSocket() const { return folder_.runtime() + "/wayland-vorlane"; }
    const std::string& home() const { return homeCopy_; }

    // What a client needs: WAYLAND_DISPLAY (absolute), its own XDG_RUNTIME_DIR,
    // no X display, and a session bus on which nothing answers.
    std::vector<std::string> clientEnv() const;

private:
    CompositorFolder folder_;
    std::string homeCopy_;
    std::unique_ptr<SessionBus> bus_;
    std::unique_ptr<ChildProcess> kwin_;
};

} // namespace vorlane::testing
