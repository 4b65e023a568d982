// The services tests fake on a private bus: the notification recorder and the
// accessibility bus's announcement answer as the real ones do, and leave the
// bus with the object.
#include "testing/accessibility_bus.h"
#include "testing/notification_server.h"
#include "testing/session_bus.h"

#include <gtest/gtest.h>

using namespace vorlane::testing;
using namespace std::chrono_literals;

namespace {

CommandResult call(const SessionBus& bus, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"gdbus", "call", "--session"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runCommand(argv, {bus.addressEnv()}, 20s);
}

TEST(NotificationServer, RecordsEachNotifyAndAnswersWithANewIdThenLeavesTheBus) {
    if (!SessionBus::installed())
        GTEST_SKIP() << "dbus-daemon is not installed";
    SessionBus bus;
    const std::vector<std::string> notify = {"--dest",
                                             "org.freedesktop.Notifications",
                                             "--object-path",
                                             "/org/freedesktop/Notifications",
                                             "--method",
                                             "org.freedesktop.Notifications.Notify",
                                             "app",
                                             "0",
                                             "dialog-warning",
                                             "Alpha",
                                             "Printer Status = Pause",
                                             "[]",
                                             "{}",
                                             "5000"};
    {
        NotificationServer server(bus);
        const auto first = call(bus, notify);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(first.out, "(uint32 1,)\n");
        EXPECT_EQ(call(bus, notify).out, "(uint32 2,)\n");
        ASSERT_TRUE(server.waitForCount(2, 5s));
        const auto received = server.received();
        EXPECT_EQ(received[0].appName, "app");
        EXPECT_EQ(received[0].icon, "dialog-warning");
        EXPECT_EQ(received[0].summary, "Alpha");
        EXPECT_EQ(received[0].body, "Printer Status = Pause");
        EXPECT_THROW(NotificationServer second(bus), std::runtime_error) << "the name is taken";
    }
    EXPECT_NE(call(bus, notify).exitCode, 0) << "the service left with the object";
}

TEST(AccessibilityBus, TheSessionBusGivesItsAddressAndSaysAScreenReaderIsOn) {
    if (!SessionBus::installed())
        GTEST_SKIP() << "dbus-daemon is not installed";
    SessionBus session;
    AccessibilityBus accessibility(session);
    const auto address = call(session, {"--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                                        "--method", "org.a11y.Bus.GetAddress"});
    ASSERT_EQ(address.exitCode, 0) << address.err;
    EXPECT_EQ(address.out, "('" + accessibility.address() + "',)\n");
    const auto reader = call(session, {"--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                                       "--method", "org.freedesktop.DBus.Properties.Get",
                                       "org.a11y.Status", "ScreenReaderEnabled"});
    EXPECT_EQ(reader.out, "(<true>,)\n") << reader.err;
    // The accessibility bus is a bus of its own that answers.
    const auto id = runCommand({"gdbus", "call", "--address", accessibility.address(), "--dest",
                                "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                                "--method", "org.freedesktop.DBus.GetId"},
                               {}, 20s);
    EXPECT_EQ(id.exitCode, 0) << id.err;
}

} // namespace
