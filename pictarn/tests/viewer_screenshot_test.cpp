// The real viewer on private X displays, checked on screenshots by pixels: the
// picture that photo.txt or the command line names, fitted where the rule puts
// it; full-screen under a window manager with a panel; sharp, one picture pixel
// per screen pixel, on scaled screens.
#include "common/twips.h"
#include "testing/x_desktop.h"
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace vorlane::testing;

namespace {

const QColor pictureColour(30, 90, 200);
const QColor otherColour(200, 60, 30);

bool near(const QColor& c, const QColor& want, int tolerance = 24) {
    return std::abs(c.red() - want.red()) < tolerance &&
           std::abs(c.green() - want.green()) < tolerance &&
           std::abs(c.blue() - want.blue()) < tolerance;
}
bool isPicture(const QColor& c) {
    return near(c, pictureColour);
}

// First and last index along a line whose pixel passes `is`; -1 when none.
template <class Is> std::pair<int, int> extent(const QImage& shot, bool vertical, int at, Is is) {
    const int n = vertical ? shot.height() : shot.width();
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        if (is(vertical ? shot.pixelColor(at, i) : shot.pixelColor(i, at))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

QImage solid(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Vertical stripes, `width` pixels each, red and blue by turns.
QImage stripes(int width, int height, int stripe) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, (x / stripe) % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    return image;
}
bool isStripe(const QColor& c) {
    return (c.red() > 120 || c.blue() > 120) && c.green() < 60; // red, blue, or their blur
}

// The display area of a window of w x h device pixels at the given scale,
// in device pixels: laid out in twips from the logical size, then whole
// device pixels.
QRect deviceArea(int w, int h, double scale) {
    const int logicalW = int(std::lround(w / scale)), logicalH = int(std::lround(h / scale));
    const QRect area =
        vorlane::twipsRect(2760, 840, logicalW * 15.0 - 2900, logicalH * 15.0 - 1000);
    return QRect(int(std::lround(area.x() * scale)), int(std::lround(area.y() * scale)),
                 int(std::floor(area.width() * scale + 1e-6)),
                 int(std::floor(area.height() * scale + 1e-6)));
}

// A private root folder with photo.txt, and pictarn started on a display.
class ViewerRun {
public:
    ViewerRun() {
        EXPECT_TRUE(root_.isValid());
        runtime_ = root_.path() + "/runtime";
        QDir().mkpath(runtime_);
        QFile::setPermissions(runtime_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
    }
    QString path(const QString& name) const { return root_.path() + "/" + name; }
    void save(const QImage& image, const QString& name, const char* format) {
        ASSERT_TRUE(image.save(path(name), format, 95)) << name.toStdString();
    }
    // photo.txt holds the path alone, no line break.
    void request(const QString& name) {
        QFile file(path("photo.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QFile::encodeName(path(name)));
    }
    void start(const std::string& displayEnv, const std::string& log,
               std::vector<std::string> arguments = {}, std::vector<std::string> env = {}) {
        std::vector<std::string> argv = {binFolder() + "/pictarn"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        env.insert(env.end(),
                   {displayEnv, "QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root_.path().toStdString(),
                    "HOME=" + root_.path().toStdString(),
                    "XDG_RUNTIME_DIR=" + runtime_.toStdString()});
        ProcessOptions options(argv, env);
        // Set entries win over unset ones: a test may ask for a scale.
        options.unsetEnv = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                            "QT_ENABLE_HIGHDPI_SCALING", "WAYLAND_DISPLAY"};
        options.stderrPath = artifactPath(log + ".log");
        viewer_ = std::make_unique<ChildProcess>(options);
    }
    // Screenshots of the whole screen until `ready` holds for one.
    QImage grabWhen(const std::string& display, const std::string& png,
                    const std::function<bool(const QImage&)>& ready) {
        QImage shot;
        const bool ok = waitUntil(
            [&] {
                if (!grabWindow(display, 0, png))
                    return false;
                shot = QImage(QString::fromStdString(png));
                return !shot.isNull() && ready(shot);
            },
            std::chrono::seconds(20));
        return ok ? shot : QImage();
    }
    void stop() { viewer_->stop(); }

private:
    QTemporaryDir root_;
    QString runtime_;
    std::unique_ptr<ChildProcess> viewer_;
};

TEST(ViewerOnScreen, DrawsThePictureWholeAndCentredInTheDisplayArea) {
    ViewerRun run;
    // A 2:1 landscape picture, larger than the area in both directions.
    run.save(solid(1600, 800, pictureColour), "grande photo.jpg", "JPEG");
    run.request("grande photo.jpg");
    XvfbServer x("1280x1024x24");
    run.start(x.displayEnv(), "pictarn-viewer");

    const auto window = waitForWindow(x.display(), "^PICTARN$");
    ASSERT_TRUE(window) << "the viewer never appeared";
    const auto geometry = windowGeometry(x.display(), *window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 1280);
    EXPECT_EQ(geometry->height, 1024);

    const std::string png = artifactPath("pictarn-viewer.png");
    const QImage shot = run.grabWhen(
        x.display(), png, [](const QImage& s) { return isPicture(s.pixelColor(727, 534)); });
    ASSERT_FALSE(shot.isNull()) << "no picture on " << png;

    // The screen is 19200 x 15360 twips. The display area starts at
    // (2760, 840) twips = (184, 56) px and measures (19200 - 2900) x
    // (15360 - 1000) twips = 1087 x 957 px. The picture overflows it, so it
    // is scaled by max(1600 / 1087, 800 / 957): 1087 x 543.5 px, centred
    // vertically at (957 - 543.5) / 2 = 206.75 px.
    const double left = 184, right = 184 + 1087;
    const double top = 56 + 206.75, bottom = top + 543.5;
    const auto [x0, x1] = extent(shot, false, 534, isPicture);
    const auto [y0, y1] = extent(shot, true, 727, isPicture);
    EXPECT_NEAR(x0, left, 1.5);
    EXPECT_NEAR(x1 + 1, right, 1.5);
    EXPECT_NEAR(y0, top, 1.5);
    EXPECT_NEAR(y1 + 1, bottom, 1.5);
    // Nothing of the picture outside that rectangle.
    EXPECT_FALSE(isPicture(shot.pixelColor(727, 56 + 100)));
    EXPECT_FALSE(isPicture(shot.pixelColor(727, 56 + 957 - 50)));
    EXPECT_FALSE(isPicture(shot.pixelColor(100, 534)));
    run.stop();
}

TEST(ViewerOnScreen, PictureNamedOnTheCommandLineIsShownInsteadOfPhotoTxts) {
    ViewerRun run;
    run.save(solid(400, 300, pictureColour), "a.jpg", "JPEG");
    run.save(solid(400, 300, otherColour), "b.jpg", "JPEG");
    run.request("a.jpg");
    XvfbServer x("1280x1024x24");
    run.start(x.displayEnv(), "pictarn-argument", {"--", run.path("b.jpg").toStdString()});
    // Fits: drawn at its own size, centred in the 1087 x 957 area at (184, 56).
    const QImage shot =
        run.grabWhen(x.display(), artifactPath("pictarn-argument.png"), [](const QImage& s) {
            return !s.isNull() && near(s.pixelColor(727, 534), otherColour);
        });
    ASSERT_FALSE(shot.isNull()) << "the picture named on the command line never showed";
    const auto [x0, x1] =
        extent(shot, false, 534, [](const QColor& c) { return near(c, otherColour); });
    EXPECT_NEAR(x0, 184 + (1087 - 400) / 2.0, 1);
    EXPECT_EQ(x1 + 1 - x0, 400);
    run.stop();
}

TEST(ViewerOnScreen, FullScreenUnderAWindowManagerWithAPanel) {
    if (const auto why = XDesktop::missing())
        GTEST_SKIP() << *why;
    ViewerRun run;
    // Taller than the area: fitted to its whole height, down to its bottom edge.
    run.save(solid(300, 1500, pictureColour), "haute.jpg", "JPEG");
    run.request("haute.jpg");
    XDesktop desktop("1280x1024x24");
    ASSERT_GT(desktop.panel().y, 900) << "the panel is expected along the bottom edge";
    run.start(desktop.displayEnv(), "pictarn-desktop");

    const auto window = waitForWindow(desktop.display(), "^PICTARN$");
    ASSERT_TRUE(window) << "the viewer never appeared";
    const std::string png = artifactPath("pictarn-desktop.png");
    const QImage shot = run.grabWhen(
        desktop.display(), png, [](const QImage& s) { return isPicture(s.pixelColor(727, 534)); });
    ASSERT_FALSE(shot.isNull()) << "no picture on " << png;
    // Full screen by the window manager's own state, not a window that
    // happens to be the screen's size (which some managers let a panel cover).
    const auto state = runCommand({"xprop", "-id", std::to_string(*window), "_NET_WM_STATE"},
                                  {desktop.displayEnv()});
    EXPECT_NE(state.out.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << state.out;
    const auto geometry = windowGeometry(desktop.display(), *window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, 0);
    EXPECT_EQ(geometry->y, 0);
    EXPECT_EQ(geometry->width, 1280);
    EXPECT_EQ(geometry->height, 1024);

    // The picture spans the area's whole height, 957 px from y = 56, and is
    // centred across its 1087 px: nothing of it under the panel.
    const auto [y0, y1] = extent(shot, true, 727, isPicture);
    EXPECT_NEAR(y0, 56, 1);
    EXPECT_NEAR(y1 + 1, 56 + 957, 1);
    const double drawnWidth = 300.0 * 957 / 1500;
    const auto [x0, x1] = extent(shot, false, 534, isPicture);
    EXPECT_NEAR(x0, 184 + (1087 - drawnWidth) / 2, 1.5);
    EXPECT_NEAR(x1 + 1, 184 + (1087 + drawnWidth) / 2, 1.5);
    // The file list reaches the bottom edge, in sight where the panel lies.
    const QColor listBottom = shot.pixelColor(80, desktop.panel().y + desktop.panel().height / 2);
    EXPECT_EQ(listBottom, shot.pixelColor(80, 600)) << "the panel covers the file list";
    // "Fermer" is on screen at the frame's right end: its letters are there.
    const QRect close(vorlane::twipsToPixels(120) + vorlane::twipsToPixels(19200 - 200 - 1300),
                      vorlane::twipsToPixels(240), vorlane::twipsToPixels(1215),
                      vorlane::twipsToPixels(375));
    int dark = 0;
    for (int y = close.top(); y <= close.bottom(); ++y)
        for (int x = close.left(); x <= close.right(); ++x)
            dark += shot.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 20) << "no \"Fermer\" at the top right";
    run.stop();
}

class ScaledScreen : public ::testing::TestWithParam<double> {};

TEST_P(ScaledScreen, PicturesAreSharpOnePicturePixelPerScreenPixel) {
    const double scale = GetParam();
    const QRect area = deviceArea(1280, 1024, scale);
    struct Case {
        const char* name;
        QImage picture;
        QSize drawn; // in screen pixels
        int stripe;  // width of a stripe as drawn
    };
    const Case cases[] = {
        // Fits: one picture pixel per screen pixel, one-pixel stripes kept.
        {"petite.bmp", stripes(201, 101, 1), {201, 101}, 1},
        // Twice the area's width: fitted to the area's screen pixels and
        // decoded at that size, so its two-pixel stripes become one-pixel
        // ones. Decoded at the logical size and enlarged, they would blur.
        {"grande.bmp", stripes(2 * area.width(), 300, 2), {area.width(), 150}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun run;
        run.save(c.picture, c.name, "BMP");
        run.request(c.name);
        XvfbServer x("1280x1024x24");
        const std::string label = "pictarn-scale-" + std::to_string(int(scale * 100)) + "-" +
                                  QString::fromLatin1(c.name).section('.', 0, 0).toStdString();
        run.start(x.displayEnv(), label, {}, {"QT_SCALE_FACTOR=" + std::to_string(scale)});
        const QPoint centre = area.center();
        const QImage shot =
            run.grabWhen(x.display(), artifactPath(label + ".png"),
                         [&](const QImage& s) { return isStripe(s.pixelColor(centre)); });
        ASSERT_FALSE(shot.isNull()) << "no picture at " << scale;

        // The drawn box, in screen pixels, centred in the area.
        const auto [x0, x1] = extent(shot, false, centre.y(), isStripe);
        const auto [y0, y1] = extent(shot, true, centre.x(), isStripe);
        EXPECT_EQ(x1 + 1 - x0, c.drawn.width());
        EXPECT_EQ(y1 + 1 - y0, c.drawn.height());
        EXPECT_NEAR(x0, area.x() + (area.width() - c.drawn.width()) / 2.0, 1.5);
        EXPECT_NEAR(y0, area.y() + (area.height() - c.drawn.height()) / 2.0, 1.5);
        // Sharp: every pixel pure red or pure blue, by turns column by column.
        int blurred = 0;
        for (int y = y0; y <= y1; y += 7)
            for (int x = x0; x <= x1; ++x) {
                const QColor want =
                    ((x - x0) / c.stripe) % 2 ? QColor(0, 0, 255) : QColor(255, 0, 0);
                if (!near(shot.pixelColor(x, y), want, 8))
                    ++blurred;
            }
        EXPECT_EQ(blurred, 0);
        run.stop();
    }
}

INSTANTIATE_TEST_SUITE_P(ViewerOnScreen, ScaledScreen, ::testing::Values(2.0, 1.5, 1.25));

} // namespace
