// The private session bus: it answers, it ends by its pid, and "disabled:"
// reaches no bus at all.
#include "testing/session_bus.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <signal.h>
#include <sys/stat.h>

using namespace vorlane::testing;
using namespace std::chrono_literals;

namespace {

CommandResult busId(const std::string& addressEnv) {
    return runCommand({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                       "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"},
                      {addressEnv}, 20s);
}

} // namespace

TEST(SessionBus, AnswersOnItsOwnAddressAndEndsByItsPid) {
    if (!SessionBus::installed())
        GTEST_SKIP() << "dbus-daemon is not installed";
    pid_t pid = -1;
    std::string folder;
    {
        SessionBus bus;
        pid = bus.pid();
        folder = bus.folder();
        EXPECT_EQ(bus.address().rfind("unix:path=" + folder + "/bus", 0), 0u) << bus.address();
        const auto r = busId(bus.addressEnv());
        EXPECT_EQ(r.exitCode, 0) << r.err;

        // Each bus is its own daemon, with its own id.
        SessionBus other;
        EXPECT_NE(other.address(), bus.address());
        const auto o = busId(other.addressEnv());
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out, r.out);
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder is private";
    }
    EXPECT_NE(kill(pid, 0), 0) << "the daemon outlived its owner";
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SessionBus, AdmitsOtherUsersOnlyWhenAsked) {
    if (!SessionBus::installed())
        GTEST_SKIP() << "dbus-daemon is not installed";
    SessionBus bus(SessionBus::Options{.anyUser = true});
    struct stat st {};
    ASSERT_EQ(stat(bus.folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0711u);
    std::ifstream config(bus.folder() + "/bus.conf");
    const std::string text((std::istreambuf_iterator<char>(config)), {});
    EXPECT_NE(text.find("<allow user=\"*\"/>"), std::string::npos);
    EXPECT_EQ(busId(bus.addressEnv()).exitCode, 0);
}

TEST(SessionBus, DisabledAddressReachesNoBus) {
    const auto r = busId(noSessionBusEnv);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, -1) << "it waited for a bus instead of failing";
}
