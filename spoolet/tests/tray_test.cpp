// spoolet as a user meets it: under Xvfb with a tray host and a private cupsd,
// driven with xdotool through its tray icon and its window.
#include "testing/cups_scheduler.h"
#include "testing/tray_host.h"
#include "testing/x_display.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using namespace vorlane::testing;
using namespace std::chrono_literals;

constexpr int kLeft = 1, kRight = 3;
const char* const kCaption = "^Spoolet\\.$";

// The program's windows and the pointer, for failure messages.
std::string describeWindows(const TrayHost& host) {
    return runCommand({"sh", "-c",
                       "for w in $(xdotool search --class spoolet); do xwininfo -id $w | "
                       "grep -E 'Window id|Map State|geometry'; done; xdotool getmouselocation"},
                      {host.displayEnv()})
        .out;
}

// Under LeakSanitizer: libdbus keeps the buffer of Qt's failed look for a
// session bus until exit. The run's own suppressions still apply.
std::string leakOptions(const std::string& folder) {
    const char* options = std::getenv("LSAN_OPTIONS");
    std::string text = options ? options : "";
    std::string suppressions;
    const std::string key = "suppressions=";
    if (const auto at = text.find(key); at != std::string::npos) {
        const auto end = text.find(':', at);
        std::ifstream original(text.substr(at + key.size(), end - at - key.size()));
        std::stringstream content;
        content << original.rdbuf();
        suppressions = content.str();
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    const std::string path = folder + "/lsan.supp";
    std::ofstream(path) << suppressions << "\nleak:libdbus-1.so\n";
    return "LSAN_OPTIONS=" + text + (text.empty() || text.back() == ':' ? "" : ":") + key + path;
}

bool formVisible(const std::string& display, std::chrono::milliseconds wait) {
    return waitForWindow(display, kCaption, wait).has_value();
}

// Whether the server has this one window mapped. A search over every window
// (xdotool search) ends in an X error, read as "no such window", whenever
// another window vanishes during it, so a known window is asked directly.
std::optional<bool> mapped(const std::string& display, unsigned long window) {
    const auto r = runCommand({"xwininfo", "-id", std::to_string(window)}, {"DISPLAY=" + display},
                              std::chrono::seconds(5));
    if (r.exitCode != 0)
        return std::nullopt;
    if (r.out.find("Map State: IsViewable") != std::string::npos)
        return true;
    if (r.out.find("Map State: IsUnMapped") != std::string::npos)
        return false;
    return std::nullopt;
}

bool becomes(const std::string& display, unsigned long window, bool shown) {
    return waitUntil([&] { return mapped(display, window) == shown; }, std::chrono::seconds(10));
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

    const std::filesystem::path runtime = cups.folder() + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ProcessOptions options({binFolder() + "/spoolet"}, cups.clientEnvironment());
    options.setEnv.push_back(host.displayEnv());
    options.setEnv.push_back("QT_QPA_PLATFORM=xcb");
    options.setEnv.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    options.setEnv.push_back(leakOptions(cups.folder()));
    options.unsetEnv = cups.unsetEnvironment();
    options.stderrPath = artifactPath("spoolet-tray.log");
    ChildProcess spoolet(options);

    const auto icon = host.waitForIcon("spoolet");
    ASSERT_TRUE(icon) << "no icon in the tray";
    EXPECT_FALSE(formVisible(host.display(), 1s)) << "the window starts hidden";

    ASSERT_TRUE(host.click(*icon, kLeft));
    EXPECT_FALSE(formVisible(host.display(), 1500ms)) << "a left click shows nothing";

    ASSERT_TRUE(host.press(*icon, kRight));
    const auto form = waitForWindow(host.display(), kCaption, 10s);
    ASSERT_TRUE(form) << "the right press shows the window";
    host.release(*icon, kRight);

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

    ASSERT_TRUE(host.press(*icon, kRight));
    host.release(*icon, kRight);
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
    ASSERT_TRUE(host.press(*icon, kRight));
    host.release(*icon, kRight);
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

} // namespace
