// The headless sway fixture: its output, a native Wayland window on it, grim's screenshot, its end.
#include "testing/sway_session.h"
#include "testing/x_display.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>

using namespace vorlane::testing;

TEST(SwaySession, ShowsANativeWaylandWindowAndGrabsTheOutput) {
    if (const auto why = SwaySession::missing())
        GTEST_SKIP() << *why;
    pid_t swayPid;
    std::string folder;
    {
        SwaySession sway({.width = 1024, .height = 768, .scale = 1, .extraConfig = {}});
        swayPid = sway.pid();
        folder = sway.folder();
        const auto outputs = sway.outputs();
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].name, "HEADLESS-1");
        EXPECT_EQ(outputs[0].width, 1024);
        EXPECT_EQ(outputs[0].height, 768);

        std::vector<std::string> env = sway.clientEnv();
        env.push_back("QT_QPA_PLATFORM=wayland");
        ProcessOptions options({toolFolder() + "/vorlane_demo_window", "Essai sway"}, env);
        options.unsetEnv = {"DISPLAY"};
        options.stderrPath = artifactPath("sway-demo-window.log");
        ChildProcess window(options);

        // sway tiles the one window over the whole output, below its title bar.
        const std::string png = artifactPath("sway-fixture.png");
        QImage shot;
        const bool shown = waitUntil(
            [&] {
                if (!sway.screenshot(png))
                    return false;
                shot = QImage(QString::fromStdString(png));
                return !shot.isNull() && shot.pixelColor(512, 600) == QColor(0x20, 0x60, 0xc0);
            },
            std::chrono::seconds(20));
        ASSERT_TRUE(shown) << "no window on " << png;
        EXPECT_EQ(shot.size(), QSize(1024, 768));
        const auto tree = sway.swaymsg({"-t", "get_tree"});
        EXPECT_NE(tree.out.find("\"Essai sway\""), std::string::npos);
    }
    EXPECT_NE(kill(swayPid, 0), 0) << "sway outlived its fixture";
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SwaySession, ScaledOutputReportsItsScale) {
    if (const auto why = SwaySession::missing())
        GTEST_SKIP() << *why;
    SwaySession sway({.width = 1280, .height = 800, .scale = 2, .extraConfig = {}});
    const auto outputs = sway.outputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].width, 1280);
    EXPECT_EQ(outputs[0].height, 800);
    EXPECT_DOUBLE_EQ(outputs[0].scale, 2);
    const std::string png = artifactPath("sway-scaled.png");
    ASSERT_TRUE(sway.screenshot(png));
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(1280, 800));
}
