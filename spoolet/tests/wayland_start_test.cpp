// spoolet started in a Wayland session without a tray: its standard error
// holds only what the program itself means to say.
#include "testing/child_process.h"
#include "testing/weston_session.h"
#include "testing/x_display.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace vorlane::testing;
using namespace std::chrono_literals;

TEST(SpooletOnWayland, StartsWithoutQtsTrayComplaint) {
    if (const auto missing = WestonSession::missing())
        GTEST_SKIP() << *missing;
    char pattern[] = "/tmp/vorlane-spoolet-wayland-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/home");
    {
        WestonSession weston;
        std::vector<std::string> env = weston.clientEnv();
        env.push_back("QT_QPA_PLATFORM=wayland");
        env.push_back("HOME=" + folder + "/home");
        env.push_back("CUPS_SERVER=" + folder + "/no-scheduler.sock");
        ProcessOptions options({binFolder() + "/spoolet"}, env);
        options.unsetEnv = {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "LPDEST", "PRINTER"};
        options.stderrPath = artifactPath("spoolet-wayland.log");
        std::filesystem::remove(options.stderrPath); // the log is appended to
        ChildProcess spoolet(options);
        // Long enough for the icon, the window and a first list read.
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(spoolet.running()) << "spoolet ended on its own";
        spoolet.stop();
    }
    std::ifstream log(artifactPath("spoolet-wayland.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().find("systemTrayWindowChanged"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("QObject::connect"), std::string::npos) << text.str();
    std::filesystem::remove_all(folder);
}

} // namespace
