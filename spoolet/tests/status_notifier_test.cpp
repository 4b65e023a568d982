// spoolet on a D-Bus tray: a private session bus with a StatusNotifierWatcher,
// the item driven through gdbus as hosts drive it, under Xvfb with a private cupsd.
#include "spoolet/tests/desktop_run.h"
#include "testing/notification_server.h"
#include "testing/session_bus.h"
#include "testing/status_notifier_watcher.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace vorlane::spoolet {
namespace {

using namespace vorlane::testing;
using namespace vorlane::spoolet::desktop;
using namespace std::chrono_literals;

bool installed() {
    return CupsScheduler::installed() && SessionBus::installed() &&
           StatusNotifierWatcher::installed();
}

TEST(SpooletStatusNotifier, ContextMenuAndTheMenusEntryShowTheWindowActivationsDoNothing) {
    if (!installed())
        GTEST_SKIP() << "cupsd, dbus-daemon, status-notifier-watcher or gdbus is missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    XvfbServer x;
    SessionBus bus;
    StatusNotifierWatcher watcher(bus);

    ProcessOptions options = spooletOptions(cups, x.displayEnv(), "spoolet-sni.log");
    options.setEnv.push_back(bus.addressEnv());
    ChildProcess spoolet(options);

    const auto item = watcher.waitForItem();
    ASSERT_TRUE(item) << "spoolet registered no item with the watcher";
    EXPECT_FALSE(formVisible(x.display(), 1s)) << "the window starts hidden behind its item";

    // The menu that hosts such as waybar draw themselves.
    EXPECT_NE(watcher.menuPath(*item), "/NO_DBUSMENU");
    const auto entries = watcher.menuEntries(*item);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].label, "Afficher");

    // A left click (Activate) and a middle click (SecondaryActivate) show nothing.
    for (const char* method : {"Activate", "SecondaryActivate"}) {
        ASSERT_TRUE(watcher.call(*item, method, 10, 10)) << method;
        EXPECT_FALSE(formVisible(x.display(), 1500ms)) << method;
    }

    // Hosts that call ContextMenu on the right click: the window shows at once.
    ASSERT_TRUE(watcher.call(*item, "ContextMenu", 10, 10));
    const auto form = waitForWindow(x.display(), caption, 10s);
    ASSERT_TRUE(form) << "ContextMenu shows the window";
    ASSERT_TRUE(watcher.call(*item, "ContextMenu", 10, 10));
    EXPECT_TRUE(becomes(x.display(), *form, true)) << "called again, it stays shown";

    // A choice hides it; the menu's entry shows it again.
    ASSERT_TRUE(clickAt(x.display(), *form, 20, 6));
    EXPECT_TRUE(waitUntil([&] { return cups.defaultDestination() == "Alpha"; }, 10s));
    ASSERT_TRUE(becomes(x.display(), *form, false)) << "a choice hides the window";
    ASSERT_TRUE(watcher.call(*item, "Activate", 10, 10));
    EXPECT_TRUE(becomes(x.display(), *form, false)) << "Activate still shows nothing";
    ASSERT_TRUE(watcher.clickMenuEntry(*item, "Afficher"));
    EXPECT_TRUE(becomes(x.display(), *form, true)) << "the menu's entry shows the window";
}

// The occurrences of a piece of text in another.
std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

TEST(SpooletStatusNotifier, WhileTheWatcherIsUpTheProgramLeavesTheBusAlone) {
    if (!installed() || !findOnPath("dbus-monitor"))
        GTEST_SKIP() << "cupsd, dbus-daemon, dbus-monitor, status-notifier-watcher or gdbus is "
                        "missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    XvfbServer x;
    SessionBus bus;
    StatusNotifierWatcher watcher(bus);

    ProcessOptions options = spooletOptions(cups, x.displayEnv(), "spoolet-idle-bus.log");
    options.setEnv.push_back(bus.addressEnv());
    ChildProcess spoolet(options);
    ASSERT_TRUE(watcher.waitForItem()) << "spoolet registered no item with the watcher";
    std::this_thread::sleep_for(1s); // the start-up's own calls are over

    // Everything on the bus for three seconds of an idle program. Asking the
    // tray whether it is there costs a connection of its own and the
    // watcher's IsStatusNotifierHostRegistered, each time.
    const std::string monitorLog = artifactPath("spoolet-idle-bus-monitor.log");
    std::filesystem::remove(monitorLog); // the output of an earlier run is appended to
    ProcessOptions monitorOptions({"dbus-monitor", "--address", bus.address()});
    monitorOptions.stdoutPath = monitorLog;
    ChildProcess monitor(monitorOptions);
    std::this_thread::sleep_for(3500ms);
    // The end of the window, which shows that the monitor saw the bus: one
    // connection and one call.
    const std::string marker = "org.vorlane.IdleBusMarker";
    ASSERT_EQ(runCommand({"gdbus", "call", "--address", bus.address(), "--dest",
                          "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                          "--method", "org.freedesktop.DBus.NameHasOwner", marker})
                  .exitCode,
              0);
    ASSERT_TRUE(waitUntil(
        [&] {
            std::ifstream in(monitorLog);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            return text.find(marker) != std::string::npos;
        },
        10s))
        << "dbus-monitor saw nothing; see " << monitorLog;
    monitor.stop();

    std::ifstream in(monitorLog);
    const std::string seen{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(occurrences(seen, "IsStatusNotifierHostRegistered"), 0u) << "see " << monitorLog;
    EXPECT_EQ(occurrences(seen, "destination=org.kde.StatusNotifierWatcher"), 0u)
        << "calls to the watcher; see " << monitorLog;
    EXPECT_EQ(occurrences(seen, "member=Hello"), 1u)
        << "new connections besides the marker's; see " << monitorLog;
    EXPECT_TRUE(spoolet.running());
}

TEST(SpooletStatusNotifier, AWatcherThatComesAfterTheStartLeavesTheWindowReachable) {
    if (!installed())
        GTEST_SKIP() << "cupsd, dbus-daemon, status-notifier-watcher or gdbus is missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    XvfbServer x;
    SessionBus bus;

    ProcessOptions options = spooletOptions(cups, x.displayEnv(), "spoolet-late-sni.log");
    options.setEnv.push_back(bus.addressEnv());
    ChildProcess spoolet(options);
    const auto form = waitForWindow(x.display(), caption, 15s);
    ASSERT_TRUE(form) << "without a tray the window shows at start-up";

    // The panel starts later (spoolet autostarted first). Qt looked for a
    // watcher once, at the start: the window stays on the screen, after a
    // choice too, since nothing in that panel could call it up again.
    StatusNotifierWatcher watcher(bus);
    std::this_thread::sleep_for(2s); // several of the program's looks for a tray
    EXPECT_TRUE(becomes(x.display(), *form, true))
        << "the window stays where the user can reach it";
    ASSERT_TRUE(waitUntil(
        [&] {
            clickAt(x.display(), *form, 20, 6);
            return cups.defaultDestination() == "Alpha";
        },
        20s));
    // By the time the choice is written, a hide would have happened.
    EXPECT_EQ(mapped(x.display(), *form), true)
        << "a choice hid the window from a tray it is not in";
    EXPECT_TRUE(spoolet.running());
}

TEST(SpooletStatusNotifier, TheDefaultPrinterStoppingIsToldOnceThroughTheNotificationService) {
    if (!installed())
        GTEST_SKIP() << "cupsd, dbus-daemon, status-notifier-watcher or gdbus is missing";
    CupsScheduler cups;
    cups.addQueue("Alpha");
    XvfbServer x;
    SessionBus bus;
    StatusNotifierWatcher watcher(bus);
    NotificationServer notifications(bus);

    ProcessOptions options = spooletOptions(cups, x.displayEnv(), "spoolet-notify.log");
    options.setEnv.push_back(bus.addressEnv());
    ChildProcess spoolet(options);
    const auto item = watcher.waitForItem();
    ASSERT_TRUE(item);

    // The user picks the printer: the monitor starts on a working printer.
    ASSERT_TRUE(watcher.clickMenuEntry(*item, "Afficher"));
    const auto form = waitForWindow(x.display(), caption, 10s);
    ASSERT_TRUE(form);
    ASSERT_TRUE(clickAt(x.display(), *form, 20, 6));
    ASSERT_TRUE(waitUntil([&] { return cups.defaultDestination() == "Alpha"; }, 10s));
    std::this_thread::sleep_for(1500ms); // several refreshes
    EXPECT_TRUE(notifications.received().empty()) << "nothing while the printer works";

    cups.disable("Alpha");
    ASSERT_TRUE(notifications.waitForCount(1, 20s)) << "no notification for the stop";
    const Notification told = notifications.received().front();
    EXPECT_EQ(told.summary, "Alpha");
    EXPECT_EQ(told.body, "Printer Status = Pause");

    std::this_thread::sleep_for(2s); // the printer stays stopped over several refreshes
    EXPECT_EQ(notifications.received().size(), 1u) << "told once per stop";
}

} // namespace
} // namespace vorlane::spoolet
