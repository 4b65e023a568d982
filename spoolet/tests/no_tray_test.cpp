// spoolet on a desktop without a tray: under Xvfb with a window manager and
// no tray host, driven with xdotool, it can always be reached and closed; a
// tray host started later makes it hide after a choice again.
#include "spoolet/tests/desktop_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace vorlane::testing;
using namespace vorlane::spoolet::desktop;
using namespace std::chrono_literals;

// A left click at a point of the window, relative to the window itself (a
// window manager's frame shifts what xdotool reports as its position).
bool clickIn(const std::string& display, unsigned long window, int x, int y) {
    return runCommand({"xdotool", "mousemove", "--window", std::to_string(window),
                       std::to_string(x), std::to_string(y), "click", "1"},
                      {"DISPLAY=" + display})
               .exitCode == 0;
}

TEST(SpooletWithoutTray, TheWindowStaysOnTheScreenAfterAChoiceAndClosingEndsTheProgram) {
    for (const char* program : {"Xvfb", "openbox", "trayer", "xdotool", "xprop", "xwininfo"})
        if (!findOnPath(program))
            GTEST_SKIP() << program << " is missing";
    if (!CupsScheduler::installed())
        GTEST_SKIP() << "cupsd is missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    cups.addQueue("Beta");
    XvfbServer x;
    ProcessOptions wmOptions({"openbox", "--sm-disable"}, {x.displayEnv()});
    wmOptions.stderrPath = artifactPath("spoolet-no-tray-openbox.log");
    ChildProcess wm(wmOptions);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto r = runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"},
                                      {x.displayEnv()}, std::chrono::seconds(5));
            return r.exitCode == 0 && r.out.find("window id") != std::string::npos;
        },
        20s))
        << "openbox did not come up";

    ChildProcess spoolet(spooletOptions(cups, x.displayEnv(), "spoolet-no-tray.log"));
    const auto form = waitForWindow(x.display(), caption, 20s);
    ASSERT_TRUE(form) << "without a tray the window shows at start-up";
    ASSERT_TRUE(becomes(x.display(), *form, true));

    // The list fills from the scheduler a moment after the window shows.
    ASSERT_TRUE(waitUntil(
        [&] {
            clickIn(x.display(), *form, 20, 6);
            return cups.defaultDestination() == "Alpha";
        },
        20s));
    // By the time the choice is written, a hide would have happened.
    EXPECT_EQ(mapped(x.display(), *form), true) << "the window is still on the screen";
    const auto state = runCommand({"xprop", "-id", std::to_string(*form), "_NET_WM_STATE"},
                                  {x.displayEnv()}, std::chrono::seconds(5));
    EXPECT_EQ(state.out.find("_NET_WM_STATE_HIDDEN"), std::string::npos) << state.out;

    // A second choice, again without losing the window.
    ASSERT_TRUE(clickIn(x.display(), *form, 20, 30));
    EXPECT_TRUE(waitUntil([&] { return cups.defaultDestination() == "Beta"; }, 20s));
    EXPECT_EQ(mapped(x.display(), *form), true);
    EXPECT_TRUE(grabWindow(x.display(), *form, artifactPath("spoolet-no-tray.png")));

    // A tray that comes later: the icon goes into it, and a choice hides the
    // window again, as with a tray from the start.
    ProcessOptions trayOptions({"trayer", "--edge", "bottom", "--align", "left", "--widthtype",
                                "request", "--height", "24"},
                               {x.displayEnv()});
    trayOptions.stdoutPath = artifactPath("spoolet-no-tray-trayer.log");
    trayOptions.stderrPath = trayOptions.stdoutPath;
    ChildProcess tray(trayOptions);
    ASSERT_TRUE(waitUntil(
        [&] {
            // Clicked until the program has noticed the tray: then the window goes.
            clickIn(x.display(), *form, 20, 6);
            return mapped(x.display(), *form) == false;
        },
        30s))
        << "a choice still leaves the window shown once a tray is there";
    EXPECT_TRUE(waitUntil([&] { return cups.defaultDestination() == "Alpha"; }, 20s));
    tray.stop();
    // The tray gone, the window comes back by itself.
    EXPECT_TRUE(becomes(x.display(), *form, true)) << "hidden with no tray left to call it up";

    // The close box, as the window manager sends it: the program ends.
    ASSERT_EQ(runCommand({toolFolder() + "/spoolet_close_window", std::to_string(*form)},
                         {x.displayEnv()})
                  .exitCode,
              0);
    const auto status = spoolet.waitFor(20s);
    ASSERT_TRUE(status) << "spoolet still runs after its window was closed";
    EXPECT_EQ(ChildProcess::exitCode(*status), 0);
}

} // namespace
