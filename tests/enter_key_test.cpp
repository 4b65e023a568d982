// Enter through the real X server: it presses the focused push button, and a
// single-line field keeps it to itself.
#include "testing/child_process.h"
#include "testing/x_desktop.h"
#include "testing/x_display.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorlane::testing;

namespace {

CommandResult xdotool(const XDesktop& desktop, std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return runCommand(args, {desktop.displayEnv()});
}

} // namespace

TEST(EnterKey, PressesTheFocusedButtonButNotFromALineEdit) {
    if (const auto why = XDesktop::missing())
        GTEST_SKIP() << *why;
    XDesktop desktop;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string home = root.path().toStdString();
    ProcessOptions options({binFolder() + "/pictarn"},
                           {desktop.displayEnv(), "QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + home,
                            "HOME=" + home, "XDG_RUNTIME_DIR=" + home});
    options.unsetEnv = {"WAYLAND_DISPLAY"};
    options.stderrPath = artifactPath("enter-key-pictarn.log");
    ChildProcess viewer(options);

    const auto window = waitForWindow(desktop.display(), "^PICTARN$");
    ASSERT_TRUE(window) << "the viewer never appeared";
    ASSERT_EQ(xdotool(desktop, {"windowactivate", "--sync", std::to_string(*window)}).exitCode, 0);
    // The focus starts on the drive list; four Tabs reach the path box, past "Fermer".
    xdotool(desktop, {"key", "--delay", "50", "Tab", "Tab", "Tab", "Tab", "Return"});
    EXPECT_FALSE(viewer.waitFor(std::chrono::milliseconds(700))) << "Enter in the path box closed";

    xdotool(desktop, {"key", "--delay", "50", "shift+Tab", "KP_Enter"});
    const auto status = viewer.waitFor(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "Enter on \"Fermer\" did not close the viewer";
    EXPECT_EQ(ChildProcess::exitCode(*status), 0);
}
