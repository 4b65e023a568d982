// The real viewer on a private Xvfb display: the picture that photo.txt names
// is drawn where the fitting rule puts it, checked on a screenshot by pixels.
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorlane::testing;

namespace {

const QColor kPictureColour(30, 90, 200);

bool isPicture(const QColor& c) {
    return std::abs(c.red() - kPictureColour.red()) < 24 &&
           std::abs(c.green() - kPictureColour.green()) < 24 &&
           std::abs(c.blue() - kPictureColour.blue()) < 24;
}

// First and last index along a line whose pixel shows the picture; -1 when none.
std::pair<int, int> extent(const QImage& shot, bool vertical, int at) {
    const int n = vertical ? shot.height() : shot.width();
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        const QColor c = vertical ? shot.pixelColor(at, i) : shot.pixelColor(i, at);
        if (isPicture(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

TEST(ViewerOnScreen, DrawsThePictureWholeAndCentredInTheDisplayArea) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString runtime = root.path() + "/runtime";
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A 2:1 landscape picture, larger than the area in both directions.
    QImage picture(1600, 800, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    const QString picturePath = root.path() + "/grande photo.jpg";
    ASSERT_TRUE(picture.save(picturePath, "JPEG", 95));
    QFile request(root.path() + "/photo.txt");
    ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    request.write(QFile::encodeName(picturePath)); // the path alone, no line break
    request.close();

    XvfbServer x("1280x1024x24");
    ProcessOptions options(
        {binFolder() + "/pictarn"},
        {x.displayEnv(), "QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root.path().toStdString(),
         "HOME=" + root.path().toStdString(), "XDG_RUNTIME_DIR=" + runtime.toStdString()});
    options.unsetEnv = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"};
    options.stderrPath = artifactPath("pictarn-viewer.log");
    ChildProcess viewer(options);

    const auto window = waitForWindow(x.display(), "^PICTARN$");
    ASSERT_TRUE(window) << "the viewer never appeared";
    const auto geometry = windowGeometry(x.display(), *window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 1280);
    EXPECT_EQ(geometry->height, 1024);

    const std::string png = artifactPath("pictarn-viewer.png");
    QImage shot;
    const bool drawn = waitUntil(
        [&] {
            if (!grabWindow(x.display(), *window, png))
                return false;
            shot = QImage(QString::fromStdString(png));
            return !shot.isNull() && isPicture(shot.pixelColor(727, 534));
        },
        std::chrono::seconds(15));
    ASSERT_TRUE(drawn) << "no picture on " << png;

    // The screen is 19200 x 15360 twips. The display area starts at
    // (2760, 840) twips = (184, 56) px and measures (19200 - 2900) x
    // (15360 - 1000) twips = 1087 x 957 px. The picture overflows it, so it
    // is scaled by max(1600 / 1087, 800 / 957): 1087 x 543.5 px, centred
    // vertically at (957 - 543.5) / 2 = 206.75 px.
    const double left = 184, right = 184 + 1087;
    const double top = 56 + 206.75, bottom = top + 543.5;
    const auto [x0, x1] = extent(shot, false, 534);
    const auto [y0, y1] = extent(shot, true, 727);
    EXPECT_NEAR(x0, left, 1.5);
    EXPECT_NEAR(x1 + 1, right, 1.5);
    EXPECT_NEAR(y0, top, 1.5);
    EXPECT_NEAR(y1 + 1, bottom, 1.5);
    // Nothing of the picture outside that rectangle.
    EXPECT_FALSE(isPicture(shot.pixelColor(727, 56 + 100)));
    EXPECT_FALSE(isPicture(shot.pixelColor(727, 56 + 957 - 50)));
    EXPECT_FALSE(isPicture(shot.pixelColor(100, 534)));

    viewer.stop();
}

} // namespace
