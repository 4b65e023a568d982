// trayer on Xvfb, and finding and clicking an embedded icon with xdotool.
#include "testing/tray_host.h"

#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace vorlane::testing {
namespace {

// An embedded icon is as tall as the panel (24) or a little less.
constexpr int largestIcon = 48;

} // namespace

bool TrayHost::installed() {
    return findOnPath("Xvfb") && findOnPath("trayer") && findOnPath("xdotool");
}

TrayHost::TrayHost() {
    // Without a window manager windows open in the top left corner: a panel
    // there would lie under them and take none of the presses meant for it.
    ProcessOptions options({"trayer", "--edge", "bottom", "--align", "left", "--widthtype",
                            "request", "--height", "24"},
                           {displayEnv()});
    options.stdoutPath = artifactPath("trayer.log");
    options.stderrPath = options.stdoutPath;
    trayer_ = std::make_unique<ChildProcess>(options);
    const auto panel = waitForWindowClass(display(), "trayer", std::chrono::seconds(15));
    const auto g = panel ? windowGeometry(display(), *panel) : std::nullopt;
    if (!g) {
        trayer_->stop();
        throw std::runtime_error("trayer did not come up" + seeLog(options.stdoutPath));
    }
    panelTop_ = g->y;
    panelBottom_ = g->y + g->height;
}

TrayHost::~TrayHost() {
    if (trayer_)
        trayer_->stop();
    x_.stop();
}

std::optional<unsigned long> TrayHost::waitForIcon(const std::string& programClass,
                                                   std::chrono::milliseconds timeout) {
    std::optional<unsigned long> icon;
    waitUntil(
        [&] {
            const auto r =
                runCommand({"xdotool", "search", "--onlyvisible", "--class", programClass},
                           {displayEnv()}, std::chrono::seconds(5));
            std::istringstream ids(r.out);
            unsigned long id = 0;
            while (ids >> id) {
                const auto g = windowGeometry(display(), id);
                // Icon-sized, and inside the panel's band along the bottom edge.
                if (g && g->width > 0 && g->width <= largestIcon && g->height > 0 &&
                    g->height <= largestIcon && g->y >= panelTop_ &&
                    g->y + g->height <= panelBottom_) {
                    icon = id;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return icon;
}

bool TrayHost::onWindow(unsigned long window, const std::string& action, int button) {
    const auto g = windowGeometry(display(), window);
    if (!g)
        return false;
    const auto r =
        runCommand({"xdotool", "mousemove", std::to_string(g->x + g->width / 2),
                    std::to_string(g->y + g->height / 2), action, std::to_string(button)},
                   {displayEnv()}, std::chrono::seconds(5));
    return r.exitCode == 0;
}

bool TrayHost::press(unsigned long window, int button) {
    return onWindow(window, "mousedown", button);
}

bool TrayHost::release(unsigned long window, int button) {
    return onWindow(window, "mouseup", button);
}

bool TrayHost::click(unsigned long window, int button) {
    return onWindow(window, "click", button);
}

} // namespace vorlane::testing
