// spoolet as a user meets it: under Xvfb with a tray host and a private cupsd,
// driven with xdotool through its tray icon and its window.
#include "spoolet/tests/desktop_run.h"
#include "testing/notification_server.h"
#include "testing/session_bus.h"
#include "testing/tray_host.h"

#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace vorlane::testing;
using namespace vorlane::spoolet::desktop;
using namespace std::chrono_literals;

constexpr int leftButton = 1, rightButton = 3;

// The program's windows and the pointer, for failure messages.
std::string describeWindows(const TrayHost& host) {
    return runCommand({"sh", "-c",
                       "for w in $(xdotool search --class spoolet); do xwininfo -id $w | "
                       "grep -E 'Window id|Map State|geometry'; done; xdotool getmouselocation"},
                      {host.displayEnv()})
        .out;
}

TEST(SpooletTray, TheRightPressShowsTheWindowAChoiceSetsTheDefaultAndClosingEndsTheProgram) {
    if (!CupsScheduler::installed() || !TrayHost::installed())
        GTEST_SKIP() << "cupsd, Xvfb, trayer or xdotool is missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    cups.addQueue("Beta");
    cups.disable("Beta");
    cups.queueJob("Beta", "hello\n");
    cups.queueJob("Beta", "again\n", "Deux");
    TrayHost host;

    ChildProcess spoolet(spooletOptions(cups, host.displayEnv(), "spoolet-tray.log"));

    const auto icon = host.waitForIcon("spoolet");
    ASSERT_TRUE(icon) << "no icon in the tray";
    EXPECT_FALSE(formVisible(host.display(), 1s)) << "the window starts hidden";

    ASSERT_TRUE(host.click(*icon, leftButton));
    EXPECT_FALSE(formVisible(host.display(), 1500ms)) << "a left click shows nothing";

    ASSERT_TRUE(host.press(*icon, rightButton));
    const auto form = waitForWindow(host.display(), caption, 10s);
    ASSERT_TRUE(form) << "the right press shows the window";
    host.release(*icon, rightButton);

    // The first entry, then the second.
    const auto g = windowGeometry(host.display(), *form);
    ASSERT_TRUE(g);
    ASSERT_EQ(runCommand({"xdotool", "mousemove", std::to_string(g->x + 20),
                          std::to_string(g->y + 6), "click", "1"},
                         {host.displayEnv()})
                  .exitCode,
              0);
    EXPECT_TRUE(waitUntil([&] { return cups.defaultDestination() == "Alpha"; }, 10s));
    ASSERT_TRUE(becomes(host.display(), *form, false)) << "a choice hides the window";

    ASSERT_TRUE(host.press(*icon, rightButton));
    host.release(*icon, rightButton);
    ASSERT_TRUE(becomes(host.display(), *form, true)) << describeWindows(host);
    // Rows are about 20 pixels high in the list's 12-point font.
    ASSERT_EQ(runCommand({"xdotool", "mousemove", std::to_string(g->x + 20),
                          std::to_string(g->y + 30), "click", "1"},
                         {host.displayEnv()})
                  .exitCode,
              0);
    EXPECT_TRUE(waitUntil([&] { return cups.defaultDestination() == "Beta"; }, 10s));

    // Shown again with the monitor running: the picture is for a person to look at.
    ASSERT_TRUE(becomes(host.display(), *form, false)) << "a choice hides the window";
    ASSERT_TRUE(host.press(*icon, rightButton));
    host.release(*icon, rightButton);
    ASSERT_TRUE(becomes(host.display(), *form, true)) << describeWindows(host);
    std::this_thread::sleep_for(1200ms); // a few refreshes
    EXPECT_TRUE(grabWindow(host.display(), *form, artifactPath("spoolet-window.png")));

    // The close box: the icon goes and the program ends, with the timer running.
    ASSERT_EQ(runCommand({toolFolder() + "/spoolet_close_window", std::to_string(*form)},
                         {host.displayEnv()})
                  .exitCode,
              0);
    const auto status = spoolet.waitFor(10s);
    ASSERT_TRUE(status) << "spoolet still runs after its window was closed";
    EXPECT_EQ(ChildProcess::exitCode(*status), 0);
    EXPECT_FALSE(host.waitForIcon("spoolet", 500ms));
}

TEST(SpooletTray, StartingItAgainShowsTheRunningOnesWindowAndEnds) {
    if (!CupsScheduler::installed() || !TrayHost::installed())
        GTEST_SKIP() << "cupsd, Xvfb, trayer or xdotool is missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    TrayHost host;
    ChildProcess first(spooletOptions(cups, host.displayEnv(), "spoolet-first.log"));
    ASSERT_TRUE(host.waitForIcon("spoolet")) << "no icon in the tray";
    EXPECT_FALSE(formVisible(host.display(), 1s)) << "the window starts hidden";

    // From the menu or a launcher: the same program once more, as the same user.
    ChildProcess second(spooletOptions(cups, host.displayEnv(), "spoolet-second.log"));
    const auto status = second.waitFor(10s);
    ASSERT_TRUE(status) << "the second start keeps running beside the first";
    EXPECT_EQ(ChildProcess::exitCode(*status), 0);
    const auto form = waitForWindow(host.display(), caption, 10s);
    ASSERT_TRUE(form) << "the running one's window is not shown";
    EXPECT_TRUE(first.running());

    // Started again while shown, it stays the one program with its window.
    ChildProcess third(spooletOptions(cups, host.displayEnv(), "spoolet-third.log"));
    ASSERT_TRUE(third.waitFor(10s));
    EXPECT_EQ(mapped(host.display(), *form), true);

    // One killed outright leaves its socket behind: the next start runs.
    kill(first.pid(), SIGKILL);
    ASSERT_TRUE(first.waitFor(10s));
    ChildProcess fourth(spooletOptions(cups, host.displayEnv(), "spoolet-fourth.log"));
    EXPECT_TRUE(host.waitForIcon("spoolet")) << "the start after a killed one made no icon";
    EXPECT_TRUE(fourth.running());
    fourth.stop();
}

TEST(SpooletTray, OnAnXEmbedTrayTheStopIsToldThroughTheNotificationService) {
    if (!CupsScheduler::installed() || !TrayHost::installed() || !SessionBus::installed())
        GTEST_SKIP() << "cupsd, Xvfb, trayer, xdotool or dbus-daemon is missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    TrayHost host;
    SessionBus bus;
    NotificationServer notifications(bus);
    ProcessOptions options = spooletOptions(cups, host.displayEnv(), "spoolet-tray-notify.log");
    options.setEnv.push_back(bus.addressEnv());
    ChildProcess spoolet(options);
    const auto icon = host.waitForIcon("spoolet");
    ASSERT_TRUE(icon) << "no icon in the XEmbed tray";

    ASSERT_TRUE(host.press(*icon, rightButton));
    const auto form = waitForWindow(host.display(), caption, 10s);
    ASSERT_TRUE(form);
    host.release(*icon, rightButton);
    ASSERT_TRUE(clickAt(host.display(), *form, 20, 6));
    ASSERT_TRUE(waitUntil([&] { return cups.defaultDestination() == "Alpha"; }, 10s));
    std::this_thread::sleep_for(1500ms); // several refreshes on the working printer
    EXPECT_TRUE(notifications.received().empty());

    cups.disable("Alpha");
    ASSERT_TRUE(notifications.waitForCount(1, 20s)) << "the stop was not sent to the service";
    const Notification told = notifications.received().front();
    EXPECT_EQ(told.appName, "Spoolet");
    EXPECT_EQ(told.summary, "Alpha");
    EXPECT_EQ(told.body, "Printer Status = Pause");
}

} // namespace
