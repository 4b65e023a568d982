// openbox, then tint2 (which waits for a window manager), on a private Xvfb.
#include "testing/x_desktop.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vorlane::testing {

namespace fs = std::filesystem;

std::optional<std::string> XDesktop::missing() {
    for (const char* program : {"Xvfb", "openbox", "tint2", "xdotool", "xprop"})
        if (!findOnPath(program))
            return std::string(program) +
                   " is not installed (packages xvfb, openbox, tint2, xdotool, x11-utils)";
    return std::nullopt;
}

XDesktop::XDesktop(const std::string& screen) : x_(screen) {
    std::string pattern = (fs::temp_directory_path() / "vorlane-desktop.XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the desktop's folder");
    folder_ = pattern;
    // Their settings and caches go into the private home, never the user's.
    const std::vector<std::string> env = {displayEnv(), "HOME=" + folder_,
                                          "XDG_CONFIG_HOME=" + folder_ + "/config",
                                          "XDG_CACHE_HOME=" + folder_ + "/cache"};
    auto fail = [&](const std::string& what, const std::string& log) {
        if (tint2_)
            tint2_->stop();
        if (openbox_)
            openbox_->stop();
        fs::remove_all(folder_);
        throw std::runtime_error(what + " did not come up; see " + log);
    };

    ProcessOptions openbox({"openbox"}, env);
    openbox.stdoutPath = artifactPath("openbox.log");
    openbox.stderrPath = openbox.stdoutPath;
    openbox_ = std::make_unique<ChildProcess>(openbox);
    const bool managed = waitUntil(
        [&] {
            return runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {displayEnv()},
                              std::chrono::seconds(5))
                       .out.find("window id") != std::string::npos;
        },
        std::chrono::seconds(20));
    if (!managed)
        fail("openbox", openbox.stdoutPath);

    ProcessOptions tint2({"tint2"}, env);
    tint2.stdoutPath = artifactPath("tint2.log");
    tint2.stderrPath = tint2.stdoutPath;
    tint2_ = std::make_unique<ChildProcess>(tint2);
    const auto window = waitForWindowClass(display(), "^tint2$", std::chrono::seconds(20));
    const auto geometry = window ? windowGeometry(display(), *window) : std::nullopt;
    if (!geometry)
        fail("tint2", tint2.stdoutPath);
    panel_ = *geometry;
}

XDesktop::~XDesktop() {
    tint2_->stop();
    openbox_->stop();
    x_.stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace vorlane::testing
