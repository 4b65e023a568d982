// The windowed programs without a graphical session end at once with status 1
// and one French line, instead of Qt's abort.
#include "testing/child_process.h"
#include "testing/weston_session.h"
#include "testing/x_display.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorlane::testing;

namespace {

struct Case {
    const char* what;
    std::vector<std::string> env;
};

} // namespace

TEST(NoDisplay, WindowedProgramsSayASessionIsNeeded) {
    char scratch[] = "/tmp/vorlane-no-display-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string runtime = scratch;
    const std::vector<std::string> none = {
        "DISPLAY=",          "WAYLAND_DISPLAY=",           "QT_QPA_PLATFORM=",
        "XDG_SESSION_TYPE=", "XDG_RUNTIME_DIR=" + runtime, "VORLANE_ROOT=" + runtime};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> env = none;
        env.insert(env.end(), more.begin(), more.end());
        return env;
    };
    const Case cases[] = {
        {"neither DISPLAY nor WAYLAND_DISPLAY", none},
        {"an X display nobody serves", with({"DISPLAY=:65000"})},
        {"a Wayland socket that does not exist", with({"WAYLAND_DISPLAY=vorlane-nowhere"})},
        {"a Wayland session without its socket", with({"XDG_SESSION_TYPE=wayland"})},
        {"xcb asked for, only Wayland named",
         with({"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=vorlane-nowhere"})},
    };
    for (const char* program : {"sendora", "pictarn", "spoolet"}) {
        for (const auto& c : cases) {
            const auto r = runCommand({binFolder() + "/" + program}, c.env);
            EXPECT_EQ(r.exitCode, 1) << program << ", " << c.what << ": " << r.err;
            EXPECT_EQ(r.err, std::string(program) +
                                 " : une session graphique est nécessaire (DISPLAY et "
                                 "WAYLAND_DISPLAY absents ou injoignables).\n")
                << program << ", " << c.what;
        }
    }
    std::filesystem::remove_all(runtime);
}

TEST(NoDisplay, OffscreenNeedsNoSession) {
    // Qt told to draw off screen needs no display: the program starts.
    for (const char* program : {"sendora", "pictarn", "spoolet"}) {
        ProcessOptions options({binFolder() + "/" + program},
                               {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=offscreen"});
        char scratch[] = "/tmp/vorlane-no-display-XXXXXX";
        ASSERT_NE(mkdtemp(scratch), nullptr);
        options.setEnv.push_back(std::string("XDG_RUNTIME_DIR=") + scratch);
        options.setEnv.push_back(std::string("VORLANE_ROOT=") + scratch);
        options.setEnv.push_back(std::string("HOME=") + scratch);
        options.setEnv.push_back(std::string("CUPS_SERVER=") + scratch + "/no-cups.sock");
        ChildProcess child(options);
        EXPECT_FALSE(child.waitFor(std::chrono::seconds(2))) << program << " ended at once";
        child.stop();
        std::filesystem::remove_all(scratch);
    }
}

TEST(NoDisplay, DisplayNamedOnTheCommandLineIsUsed) {
    // Qt's own -display option stands for DISPLAY.
    XvfbServer x;
    char scratch[] = "/tmp/vorlane-no-display-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    ChildProcess child(
        ProcessOptions({binFolder() + "/sendora", "-display", x.display()},
                       {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb",
                        std::string("XDG_RUNTIME_DIR=") + scratch,
                        std::string("VORLANE_ROOT=") + scratch, std::string("HOME=") + scratch}));
    EXPECT_TRUE(waitForWindowClass(x.display(), "sendora")) << "no window on " << x.display();
    child.stop();
    std::filesystem::remove_all(scratch);
}

// In a Wayland session the compositor may listen on the default socket with
// WAYLAND_DISPLAY unset, as Qt and libwayland both allow: the programs start.
TEST(NoDisplay, WaylandSessionOnTheDefaultSocketIsEnough) {
    if (const auto why = WestonSession::missing())
        GTEST_SKIP() << *why;
    WestonSession weston;
    char scratch[] = "/tmp/vorlane-default-socket-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string runtime = scratch;
    ASSERT_EQ(chmod(scratch, 0700), 0);
    std::filesystem::create_symlink(weston.waylandSocket(), runtime + "/wayland-0");
    for (const char* program : {"sendora", "pictarn", "spoolet"}) {
        ProcessOptions options({binFolder() + "/" + program},
                               {"DISPLAY=", "QT_QPA_PLATFORM=", "XDG_SESSION_TYPE=wayland",
                                "XDG_RUNTIME_DIR=" + runtime, "VORLANE_ROOT=" + runtime,
                                "HOME=" + runtime, "CUPS_SERVER=" + runtime + "/no-cups.sock",
                                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/no-bus"});
        options.unsetEnv = {"WAYLAND_DISPLAY"};
        options.stderrPath = runtime + "/" + program + ".err";
        ChildProcess child(options);
        EXPECT_FALSE(child.waitFor(std::chrono::seconds(2)))
            << program << " ended at once on the default socket";
        child.stop();
    }
    std::filesystem::remove_all(runtime);
}
