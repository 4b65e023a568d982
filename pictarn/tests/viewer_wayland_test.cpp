// The real viewer native on Wayland, under headless sway, weston, kwin and nested mutter:
// full-screen over the whole output, its whole layout on it, the picture fitted and centred,
// sharp on a scaled output.
#include "common/twips.h"
#include "testing/kwin_session.h"
#include "testing/mutter_session.h"
#include "testing/sway_session.h"
#include "testing/weston_session.h"
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace vorlane::testing;

namespace {

bool isRed(const QColor& c) {
    return c.red() > 230 && c.green() < 25 && c.blue() < 25;
}
bool isBlue(const QColor& c) {
    return c.blue() > 230 && c.red() < 25 && c.green() < 25;
}
bool isPicture(const QColor& c) {
    return (c.red() > 120 || c.blue() > 120) && c.green() < 60; // red, blue, or their blur
}

std::pair<int, int> extent(const QImage& shot, bool vertical, int at) {
    const int n = vertical ? shot.height() : shot.width();
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i)
        if (isPicture(vertical ? shot.pixelColor(at, i) : shot.pixelColor(i, at))) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

// How many pixels of the striped picture drawn over columns x0..x1 are not
// the pure red or blue of their stripe, on every fifth row from y0 to y1.
int blurredPixels(const QImage& shot, int x0, int x1, int y0, int y1) {
    int blurred = 0;
    for (int y = y0; y <= y1; y += 5)
        for (int x = x0; x <= x1; ++x)
            blurred +=
                !((x - x0) % 2 ? isBlue(shot.pixelColor(x, y)) : isRed(shot.pixelColor(x, y)));
    return blurred;
}

// How many dark pixels (letters) lie in the rectangle.
int darkPixels(const QImage& shot, const QRect& rect) {
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += shot.pixelColor(x, y).lightness() < 100;
    return dark;
}

// Where "Fermer" stands on a window w logical pixels wide, in pixels of an
// output at that scale.
QRect closeButton(int w, double scale) {
    const QRect logical(vorlane::twipsToPixels(120) + vorlane::twipsToPixels(w * 15.0 - 200 - 1300),
                        vorlane::twipsToPixels(240), vorlane::twipsToPixels(1215),
                        vorlane::twipsToPixels(375));
    return QRect(int(logical.x() * scale), int(logical.y() * scale), int(logical.width() * scale),
                 int(logical.height() * scale));
}

// The request file naming a picture of one-pixel red and blue stripes, by turns.
void writeStripedPicture(const QTemporaryDir& root, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixel(x, y, x % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    const QString path = root.path() + "/photo.bmp";
    ASSERT_TRUE(picture.save(path, "BMP"));
    QFile request(root.path() + "/photo.txt");
    ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    request.write(QFile::encodeName(path));
    request.close();
}

// pictarn native on Wayland, with that compositor's client environment.
ChildProcess startViewer(std::vector<std::string> env, const QTemporaryDir& root,
                         const std::string& label) {
    env.insert(env.end(), {"QT_QPA_PLATFORM=wayland", "VORLANE_ROOT=" + root.path().toStdString(),
                           "HOME=" + root.path().toStdString()});
    ProcessOptions options({binFolder() + "/pictarn"}, env);
    options.unsetEnv = {"DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                        "QT_ENABLE_HIGHDPI_SCALING"};
    options.stderrPath = artifactPath(label + ".log");
    return ChildProcess(options);
}

// A compositor whose output the test can take a picture of.
enum class Compositor { sway, weston };

struct Case {
    Compositor compositor;
    double scale;
    QSize picture; // one-pixel red and blue stripes, by turns
    QSizeF drawn;  // in the output's pixels
    bool oneToOne; // drawn pixel for pixel: every stripe kept
};

class ViewerOnWayland : public ::testing::TestWithParam<Case> {};

TEST_P(ViewerOnWayland, CoversTheWholeOutputWithItsLayoutAndThePictureFittedAndCentred) {
    const Case c = GetParam();
    const bool onSway = c.compositor == Compositor::sway;
    if (const auto why = onSway ? SwaySession::missing() : WestonSession::missing())
        GTEST_SKIP() << *why;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeStripedPicture(root, c.picture);
    if (HasFatalFailure())
        return;

    std::optional<SwaySession> sway;
    std::optional<WestonSession> weston;
    if (onSway)
        sway.emplace(SwaySession::Options{
            .width = 1280, .height = 1024, .scale = c.scale, .extraConfig = {}});
    else
        weston.emplace(1280, 1024);
    const std::string label = std::string("pictarn-") + (onSway ? "sway-" : "weston-") +
                              std::to_string(int(c.scale * 100));
    ChildProcess viewer =
        startViewer(onSway ? sway->clientEnv() : weston->clientEnv(), root, label);

    // The display area in the output's pixels: laid out from the window's
    // logical size, which full screen makes the output's.
    const int logicalW = int(std::lround(1280 / c.scale)),
              logicalH = int(std::lround(1024 / c.scale));
    const QRect logical =
        vorlane::twipsRect(2760, 840, logicalW * 15.0 - 2900, logicalH * 15.0 - 1000);
    const QRect area(int(std::lround(logical.x() * c.scale)),
                     int(std::lround(logical.y() * c.scale)),
                     int(std::floor(logical.width() * c.scale + 1e-6)),
                     int(std::floor(logical.height() * c.scale + 1e-6)));

    const std::string png = artifactPath(label + ".png");
    QImage shot;
    const bool drawn = waitUntil(
        [&] {
            if (!(onSway ? sway->screenshot(png) : weston->screenshot(png)))
                return false;
            shot = QImage(QString::fromStdString(png));
            return !shot.isNull() && isPicture(shot.pixelColor(area.center()));
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(drawn) << "no picture on " << png;
    EXPECT_EQ(shot.size(), QSize(1280, 1024));

    if (onSway) {
        // sway holds it full-screen: no title bar, no border, the whole output.
        const auto tree = sway->swaymsg({"-t", "get_tree"});
        EXPECT_NE(tree.out.find("\"fullscreen_mode\": 1"), std::string::npos) << tree.out;
    }
    // The top of the layout is on the output, over any panel: "Fermer" at
    // the top right.
    EXPECT_GT(darkPixels(shot, closeButton(logicalW, c.scale)), 40)
        << "no \"Fermer\" at the top right of " << png;

    const auto [x0, x1] = extent(shot, false, area.center().y());
    const auto [y0, y1] = extent(shot, true, area.center().x());
    EXPECT_NEAR(x1 + 1 - x0, c.drawn.width(), c.oneToOne ? 0 : 1.5);
    EXPECT_NEAR(y1 + 1 - y0, c.drawn.height(), c.oneToOne ? 0 : 1.5);
    EXPECT_NEAR(x0, area.x() + (area.width() - c.drawn.width()) / 2, 1.5);
    EXPECT_NEAR(y0, area.y() + (area.height() - c.drawn.height()) / 2, 1.5);
    if (c.oneToOne) {
        EXPECT_EQ(blurredPixels(shot, x0, x1, y0, y1), 0);
    }
    viewer.stop();
}

TEST(ViewerOnMutter, ScaleTwoLaysOutFromTheWindowAndKeepsPicturesSharp) {
    if (const auto why = MutterSession::missing())
        GTEST_SKIP() << *why;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeStripedPicture(root, QSize(201, 101));
    if (HasFatalFailure())
        return;

    // A 2560 x 1600 monitor at scale 2: 1280 x 800 device-independent pixels.
    MutterSession mutter("2560x1600@60", "2560x1600x24");
    ASSERT_TRUE(mutter.apply("2560x1600@60.000", 2));
    std::vector<std::string> env = mutter.clientEnv();
    env.insert(env.end(), {"QT_QPA_PLATFORM=wayland", "VORLANE_ROOT=" + root.path().toStdString(),
                           "HOME=" + root.path().toStdString()});
    ProcessOptions options({binFolder() + "/pictarn"}, env);
    options.unsetEnv = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"};
    options.stderrPath = artifactPath("pictarn-mutter.log");
    ChildProcess viewer(options);

    const int w = 1280, h = 800;
    const QRect logical = vorlane::twipsRect(2760, 840, w * 15.0 - 2900, h * 15.0 - 1000);
    const QRect area(logical.x() * 2, logical.y() * 2, logical.width() * 2, logical.height() * 2);
    const std::string png = artifactPath("pictarn-mutter.png");
    QImage shot;
    const bool drawn = waitUntil(
        [&] {
            if (!grabWindow(mutter.xDisplay(), 0, png))
                return false;
            shot = QImage(QString::fromStdString(png));
            return !shot.isNull() && isPicture(shot.pixelColor(area.center()));
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(drawn) << "no picture in the middle of the area on " << png;

    // One picture pixel per screen pixel, centred in the area laid out from
    // the window's own size.
    const auto [x0, x1] = extent(shot, false, area.center().y());
    const auto [y0, y1] = extent(shot, true, area.center().x());
    EXPECT_EQ(x1 + 1 - x0, 201);
    EXPECT_EQ(y1 + 1 - y0, 101);
    EXPECT_NEAR(x0, area.x() + (area.width() - 201) / 2.0, 1.5);
    EXPECT_NEAR(y0, area.y() + (area.height() - 101) / 2.0, 1.5);
    EXPECT_EQ(blurredPixels(shot, x0, x1, y0, y1), 0);
    // "Fermer" on screen at the window's right end: its letters are there.
    EXPECT_GT(darkPixels(shot, closeButton(w, 2)), 40) << "no \"Fermer\" at the top right";
    viewer.stop();
}

// kwin without Plasma's shell offers no screenshot here (its screenshot
// effect needs OpenGL compositing): kwin's own scripting reports the window.
TEST(ViewerOnKwin, HoldsTheWindowFullScreenOverTheWholeOutput) {
    if (const auto why = KwinSession::missing())
        GTEST_SKIP() << *why;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeStripedPicture(root, QSize(1600, 800));
    if (HasFatalFailure())
        return;
    KwinSession kwin(1280, 1024, "kwin-pictarn.log");
    ChildProcess viewer = startViewer(kwin.clientEnv(), root, "pictarn-kwin");

    const std::string script = R"(
        workspace.clientList().forEach(function (c) {
            if (c.resourceClass != "pictarn")
                return;
            const g = c.frameGeometry;
            report(c.fullScreen + " " + g.x + "," + g.y + " " + g.width + "x" + g.height);
        });)";
    const std::string wanted = "true 0,0 1280x1024";
    std::vector<std::string> windows;
    const bool fullScreen = waitUntil(
        [&] {
            windows = kwin.runScript(script).value_or(std::vector<std::string>{});
            return windows == std::vector<std::string>{wanted};
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(fullScreen) << "kwin reports pictarn's windows as: "
                            << (windows.empty() ? std::string("none") : windows.front());
    EXPECT_TRUE(viewer.running());
    viewer.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, ViewerOnWayland,
    ::testing::Values(
        // The 1280 x 1024 output: the area is (184, 56), 1087 x 957; a 2:1
        // picture larger than it is fitted to its width, 1087 x 543.5.
        Case{Compositor::sway, 1, {1600, 800}, {1087, 543.5}, false},
        // At scale 2 a picture that fits keeps its own pixels, stripes and all.
        Case{Compositor::sway, 2, {201, 101}, {201, 101}, true},
        // weston's panel at the top stays under the full-screen window.
        Case{Compositor::weston, 1, {1600, 800}, {1087, 543.5}, false}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.compositor == Compositor::sway ? "sway" : "weston") +
               "_scale" + std::to_string(int(info.param.scale));
    });

} // namespace
