// The real viewer on a private X display: "Fermer" ends it while a picture
// that takes seconds to decode is still being decoded, and the window answers
// meanwhile.
#include "common/twips.h"
#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/tests/test_pictures.h"
#include "testing/child_process.h"
#include "testing/x_display.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorlane::testing;
using namespace vorlane::pictarn::testing;

namespace {

// A progressive JPEG within every bound (a few dozen scans, its coefficients
// under the memory bound) whose every scan is a pass over 48 million pixels.
QByteArray slowPicture() {
    return withRepeatedLastScan(encodeProgressive(gradient(8000, 6000)), 85);
}

TEST(ViewerExit, FermerEndsTheProgramWhileAPictureIsStillDecoding) {
    if (!findOnPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString picture = root.path() + "/lente.jpg";
    ASSERT_TRUE(writeBytes(picture, slowPicture()));
    QFile request(root.path() + "/photo.txt");
    ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    request.write(QFile::encodeName(picture));
    request.close();

    // How long the decoding itself takes here, in this process.
    QElapsedTimer decode;
    decode.start();
    vorlane::pictarn::QtPictureLoader loader;
    ASSERT_TRUE(loader.load(QFile::encodeName(picture), QSize(1000, 800)));
    const qint64 decodeMs = decode.elapsed();
    if (decodeMs < 1000)
        GTEST_SKIP() << "the picture decodes in " << decodeMs << " ms here: too fast to tell";

    XvfbServer x("1280x1024x24");
    const QString runtime = root.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ProcessOptions options(
        {binFolder() + "/pictarn"},
        {x.displayEnv(), "QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root.path().toStdString(),
         "HOME=" + root.path().toStdString(), "XDG_RUNTIME_DIR=" + runtime.toStdString()});
    options.unsetEnv = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "WAYLAND_DISPLAY"};
    options.stderrPath = artifactPath("pictarn-exit.log");
    ChildProcess viewer(options);
    const auto window = waitForWindow(x.display(), "^PICTARN$");
    ASSERT_TRUE(window) << "no viewer window";
    // The window is up and the decoding under way: "Fermer", at the right
    // end of the frame (twips of the 1280-pixel-wide window).
    const QPoint fermer = vorlane::twipsPoint(120 + (1280 * 15 - 200 - 1300) + 600, 240 + 180);
    QElapsedTimer closing;
    closing.start();
    const auto click =
        runCommand({"xdotool", "mousemove", "--window", std::to_string(*window),
                    std::to_string(fermer.x()), std::to_string(fermer.y()), "click", "1"},
                   {x.displayEnv()});
    ASSERT_EQ(click.exitCode, 0) << click.err;
    const auto status = viewer.waitFor(std::chrono::milliseconds(decodeMs));
    ASSERT_TRUE(status) << "pictarn still ran " << decodeMs << " ms after the click";
    EXPECT_EQ(ChildProcess::exitCode(*status), 0);
    // Far sooner than the decoding would have taken.
    EXPECT_LT(closing.elapsed(), decodeMs / 2) << "decoding takes " << decodeMs << " ms";
    std::cerr << "decode " << decodeMs << " ms, ended " << closing.elapsed()
              << " ms after the click\n";
}

} // namespace
