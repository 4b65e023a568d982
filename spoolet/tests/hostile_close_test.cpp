// The real spoolet in front of an IPP server whose printer list never ends:
// its memory stays bounded while the list is asked again and again, and
// closing the window ends the process at once, call or no call.
#include "spoolet/tests/desktop_run.h"
#include "spoolet/tests/hostile_scheduler.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace vorlane::testing;
using namespace vorlane::spoolet::desktop;
using namespace std::chrono_literals;
using vorlane::spoolet::HostileScheduler;

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

TEST(SpooletAgainstAHostileServer, MemoryStaysBoundedAndClosingEndsTheProcess) {
    for (const char* program : {"Xvfb", "xwininfo"})
        if (!findOnPath(program))
            GTEST_SKIP() << program << " is missing";
    char pattern[] = "/tmp/vorlane-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/home");
    std::filesystem::create_directories(folder + "/runtime");
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    {
        HostileScheduler server(HostileScheduler::Abuse::EndlessList);
        XvfbServer x;
        // No tray: the window shows at start-up.
        ProcessOptions options({binFolder() + "/spoolet"},
                               {"CUPS_SERVER=" + server.server(), "CUPS_SERVERROOT=" + folder,
                                "HOME=" + folder + "/home",
                                "XDG_RUNTIME_DIR=" + folder + "/runtime", "QT_QPA_PLATFORM=xcb",
                                x.displayEnv(), leakOptions(folder)});
        options.unsetEnv = {"LPDEST", "PRINTER", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"};
        options.stderrPath = artifactPath("spoolet-hostile.log");
        ChildProcess spoolet(options);
        const auto form = waitForWindow(x.display(), caption, 20s);
        ASSERT_TRUE(form);

        // Several lists read into the endless answer, each given up.
        ASSERT_TRUE(waitUntil([&] { return server.abusing() > 0; }, 20s));
        const long start = residentKiB(spoolet.pid());
        long peak = start;
        ASSERT_TRUE(waitUntil(
            [&] {
                peak = std::max(peak, residentKiB(spoolet.pid()));
                return server.abused() >= 3;
            },
            60s))
            << "the list was not asked again: a call never ended";
        EXPECT_LT(peak - start, 96 * 1024) << "KiB taken while the server talked";

        // Closed in the middle of an endless answer.
        ASSERT_TRUE(waitUntil([&] { return server.abusing() > 0; }, 20s));
        ASSERT_EQ(runCommand({toolFolder() + "/spoolet_close_window", std::to_string(*form)},
                             {x.displayEnv()})
                      .exitCode,
                  0);
        const auto status = spoolet.waitFor(2s);
        ASSERT_TRUE(status) << "spoolet still runs after its window was closed";
        EXPECT_EQ(ChildProcess::exitCode(*status), 0);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
