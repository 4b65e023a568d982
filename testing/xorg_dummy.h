// Test fixture: an Xorg server with the dummy video driver, for real RandR mode switches.
#pragma once

#include "testing/x_display.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

// Xorg on a free display with its own config, log and folder; the screen
// starts at the first of the listed modes. Stopped by its process id and its
// folder removed when the object goes away.
class XorgDummy {
public:
    // Why the server cannot run here (Xorg or the dummy driver missing), or
    // nothing when it can: tests skip only for this.
    static std::optional<std::string> missing();

    // `modelines` go into the monitor section ("Modeline" lines without the
    // keyword: "\"name\" clock h... v... flags"), so that `modes` can name them.
    explicit XorgDummy(int depth = 16,
                       std::vector<std::string> modes = {"1280x1024", "1024x768", "800x600"},
                       std::vector<std::string> modelines = {});
    ~XorgDummy();
    XorgDummy(const XorgDummy&) = delete;
    XorgDummy& operator=(const XorgDummy&) = delete;

    const std::string& display() const { return server_->display(); }
    std::string displayEnv() const { return server_->displayEnv(); }
    pid_t pid() const { return server_->pid(); }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<XServer> server_;
};

struct ScreenState {
    int width = 0;
    int height = 0;
    int depth = 0;
    friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

// The screen's size and root depth as xdpyinfo reports them.
std::optional<ScreenState> screenState(const std::string& display);

} // namespace vorlane::testing
