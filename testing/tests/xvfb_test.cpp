// The Xvfb fixture: a private display, a window found on it and grabbed into a PNG.
#include "testing/x_display.h"

#include <QImage>
#include <gtest/gtest.h>
#include <signal.h>

using namespace vorlane::testing;

TEST(XvfbServer, ShowsAWindowAndGrabsItIntoAPng) {
    pid_t serverPid;
    {
        XvfbServer x;
        serverPid = x.pid();
        ASSERT_FALSE(x.display().empty());

        ChildProcess window({{toolFolder() + "/vorlane_demo_window", "Essai fixture"},
                             {x.displayEnv(), "QT_QPA_PLATFORM=xcb"}});
        const auto id = waitForWindow(x.display(), "^Essai fixture$");
        ASSERT_TRUE(id) << "window never appeared on " << x.display();

        const std::string png = artifactPath("xvfb-fixture.png");
        ASSERT_TRUE(grabWindow(x.display(), *id, png));
        QImage shot(QString::fromStdString(png));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(320, 200));
        // The label's background colour fills the window's corner.
        EXPECT_EQ(shot.pixelColor(2, 2), QColor(0x20, 0x60, 0xc0));
    }
    EXPECT_NE(kill(serverPid, 0), 0) << "Xvfb outlived its fixture";
}

TEST(XvfbServer, TwoServersGetTwoDisplays) {
    XvfbServer a, b;
    EXPECT_NE(a.display(), b.display());
}
