// The desktop's font as a desktop sets it (here Plasma's settings file, which
// Qt's KDE theme reads): the programs' windows keep their sizes without one and
// grow with a larger font or GNOME's Cantarell.
#include "testing/child_process.h"
#include "testing/x_desktop.h"
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorlane::testing;

namespace {

struct FontCase {
    const char* name;
    const char* kdeFont; // the "font" entry of kdeglobals; empty: no desktop setting
    double lowGrowth, highGrowth;
};

const FontCase fontCases[] = {
    {"no desktop font", "", 1, 1},
    {"DejaVu Sans 16 pt", "DejaVu Sans,16,-1,5,50,0,0,0,0,0", 1.7, 1.8},
    {"Cantarell 11 pt", "Cantarell,11,-1,5,50,0,0,0,0,0", 1.25, 1.33},
};

// A private home whose desktop settings name the font; the environment a
// program of that desktop gets.
class DesktopHome {
public:
    explicit DesktopHome(const FontCase& c) {
        EXPECT_TRUE(home_.isValid());
        QDir().mkpath(at("config"));
        QDir().mkpath(at("runtime"));
        QFile::setPermissions(at("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QDir().mkpath(at("vorlane"));
        QFile request(at("vorlane/Email.txt"));
        EXPECT_TRUE(request.open(QIODevice::WriteOnly));
        request.write("a@example.org");
        if (*c.kdeFont) {
            QFile settings(at("config/kdeglobals"));
            EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write(QByteArray("[General]\nfont=") + c.kdeFont + "\n");
        }
    }
    std::vector<std::string> env(const std::string& displayEnv) const {
        const std::string home = home_.path().toStdString();
        return {displayEnv,
                "QT_QPA_PLATFORM=xcb",
                "XDG_CURRENT_DESKTOP=KDE",
                "KDE_SESSION_VERSION=5",
                "HOME=" + home,
                "XDG_CONFIG_HOME=" + path("config"),
                "XDG_RUNTIME_DIR=" + path("runtime"),
                "VORLANE_ROOT=" + home};
    }

    std::string path(const char* name) const { return at(name).toStdString(); }

private:
    QString at(const char* name) const { return home_.path() + "/" + name; }
    QTemporaryDir home_;
};

ProcessOptions programOptions(const std::string& program, std::vector<std::string> env,
                              const std::string& log) {
    ProcessOptions options({binFolder() + "/" + program}, std::move(env));
    options.unsetEnv = {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                        "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME"};
    options.stderrPath = artifactPath(log);
    return options;
}

} // namespace

TEST(DesktopFont, TheMailWindowKeepsItsSizeOrGrowsWithIt) {
    for (const FontCase& c : fontCases) {
        XvfbServer x;
        DesktopHome home(c);
        ChildProcess sendora(
            programOptions("sendora", home.env(x.displayEnv()), "desktop-font-sendora.log"));
        const auto window = waitForWindow(x.display(), "^Envoi d'Emails via Outlook express !$");
        ASSERT_TRUE(window) << c.name << ": the mail window never appeared";
        const auto geometry = windowGeometry(x.display(), *window);
        ASSERT_TRUE(geometry) << c.name;
        EXPECT_GE(geometry->width, 678 * c.lowGrowth) << c.name;
        EXPECT_LE(geometry->width, 678 * c.highGrowth + 1) << c.name;
        EXPECT_GE(geometry->height, 550 * c.lowGrowth) << c.name;
        EXPECT_LE(geometry->height, 550 * c.highGrowth + 1) << c.name;
        sendora.stop();
    }
}

TEST(DesktopFont, ThePrinterWindowKeepsItsSizeOrGrowsWithIt) {
    for (const FontCase& c : fontCases) {
        XvfbServer x;
        DesktopHome home(c);
        std::vector<std::string> env = home.env(x.displayEnv());
        // No scheduler: the window shows all the same, and no real printer is asked.
        env.push_back("CUPS_SERVER=" + home.path("no-cups.sock"));
        env.push_back("CUPS_SERVERROOT=" + home.path("config"));
        ChildProcess spoolet(programOptions("spoolet", env, "desktop-font-spoolet.log"));
        // Without a tray the window shows at start-up.
        const auto window = waitForWindow(x.display(), "^Spoolet\\.$");
        ASSERT_TRUE(window) << c.name << ": the printer window never appeared";
        const auto geometry = windowGeometry(x.display(), *window);
        ASSERT_TRUE(geometry) << c.name;
        EXPECT_GE(geometry->width, 609 * c.lowGrowth) << c.name;
        EXPECT_LE(geometry->width, 609 * c.highGrowth + 1) << c.name;
        EXPECT_GE(geometry->height, 287 * c.lowGrowth) << c.name;
        EXPECT_LE(geometry->height, 287 * c.highGrowth + 1) << c.name;
        spoolet.stop();
    }
}

TEST(DesktopFont, TheRenamerKeepsItsSizeOrGrowsWithIt) {
    if (const auto why = XDesktop::missing())
        GTEST_SKIP() << *why;
    for (const FontCase& c : fontCases) {
        XDesktop desktop;
        DesktopHome home(c);
        ChildProcess pictarn(
            programOptions("pictarn", home.env(desktop.displayEnv()), "desktop-font-pictarn.log"));
        const auto viewer = waitForWindow(desktop.display(), "^PICTARN$");
        ASSERT_TRUE(viewer) << c.name << ": the viewer never appeared";
        runCommand(
            {"xdotool", "windowactivate", "--sync", std::to_string(*viewer), "key", "ctrl+r"},
            {desktop.displayEnv()});
        const auto renamer = waitForWindow(desktop.display(), "^Renomeur$");
        ASSERT_TRUE(renamer) << c.name << ": the renamer never appeared";
        const auto geometry = windowGeometry(desktop.display(), *renamer);
        ASSERT_TRUE(geometry) << c.name;
        EXPECT_GE(geometry->width, 427 * c.lowGrowth) << c.name;
        EXPECT_LE(geometry->width, 427 * c.highGrowth + 1) << c.name;
        pictarn.stop();
    }
}
