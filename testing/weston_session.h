// Test fixture: weston on its headless backend, on a private runtime folder.
#pragma once

#include "testing/child_process.h"
#include "testing/compositor_folder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// weston --backend=headless-backend.so with the pixman renderer, no
// configuration and no XWayland, with --debug so that its screenshooter
// answers. Stopped by its process id, its folder removed, when the object
// goes away.
class WestonSession {
public:
    static std::optional<std::string> missing();

    explicit WestonSession(int width = 1280, int height = 1024); // throws std::runtime_error
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    pid_t pid() const { return weston_->pid(); }
    bool running() { return weston_->running(); }
    std::string waylandSocket() const { return folder_.runtime() + "/wayland-vorlane"; }

    // WAYLAND_DISPLAY (absolute), the client's own XDG_RUNTIME_DIR, no X
    // display and no session bus.
    std::vector<std::string> clientEnv() const;

    // The whole output as a PNG at pngPath, taken by weston-screenshooter;
    // false when no picture came.
    bool screenshot(const std::string& pngPath) const;

private:
    CompositorFolder folder_;
    std::unique_ptr<ChildProcess> weston_;
};

} // namespace vorlane::testing
