// The real viewer on a private X display: "Fermer" ends it while its picture
// is still being loaded on the call queue's thread, and the window answers
// meanwhile. The picture's read is held (testing/tools/held_read.cpp) until
// the program has ended: a close that waited for the loading never ends it.
#include "common/twips.h"
#include "pictarn/tests/test_pictures.h"
#include "posix/unique_fd.h"
#include "testing/child_process.h"
#include "testing/x_display.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorlane::testing;
using namespace vorlane::pictarn::testing;

namespace {

// A sanitized build wants its runtime to be the first library loaded, which
// a preloaded one is not; its other options stay as the test run set them.
std::string sanitizerOptions() {
    const char* own = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (own ? std::string(own) + ":" : std::string()) +
           "verify_asan_link_order=0";
}

TEST(ViewerExit, FermerEndsTheProgramWhileAPictureIsStillLoading) {
    if (!findOnPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString picture = root.path() + "/retenue.jpg";
    ASSERT_TRUE(writeBytes(picture, encode(gradient(1600, 1200), "JPEG")));
    QFile request(root.path() + "/photo.txt");
    ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    request.write(QFile::encodeName(picture));
    request.close();
    const std::string gate = root.path().toStdString() + "/gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);

    XvfbServer x("1280x1024x24");
    const QString runtime = root.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::string log = artifactPath("pictarn-exit.log");
    ProcessOptions options(
        {binFolder() + "/pictarn"},
        {x.displayEnv(), "QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root.path().toStdString(),
         "HOME=" + root.path().toStdString(), "XDG_RUNTIME_DIR=" + runtime.toStdString(),
         "LD_PRELOAD=" + toolFolder() + "/vorlane_held_read.so",
         "VORLANE_HELD_FILE=" + picture.toStdString(), "VORLANE_HELD_GATE=" + gate,
         sanitizerOptions()});
    options.unsetEnv = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "WAYLAND_DISPLAY"};
    options.stderrPath = log;
    ChildProcess viewer(options);

    // The gate has a reader once the viewer's read of the picture waits
    // there; from then on this end holds it.
    vorlane::posix::UniqueFd held;
    ASSERT_TRUE(waitUntil(
        [&] {
            held.reset(::open(gate.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            return held.valid();
        },
        std::chrono::seconds(30)))
        << "pictarn never read its picture" << seeLog(log);
    const auto window = waitForWindow(x.display(), "^PICTARN$");
    ASSERT_TRUE(window) << "no viewer window";

    // "Fermer", at the right end of the frame (twips of the 1280-pixel-wide window).
    const QPoint fermer = vorlane::twipsPoint(120 + (1280 * 15 - 200 - 1300) + 600, 240 + 180);
    const auto click =
        runCommand({"xdotool", "mousemove", "--window", std::to_string(*window),
                    std::to_string(fermer.x()), std::to_string(fermer.y()), "click", "1"},
                   {x.displayEnv()});
    ASSERT_EQ(click.exitCode, 0) << click.err;
    // The picture stays held all this while: only a close that leaves the
    // loading behind can end the program.
    const auto status = viewer.waitFor(std::chrono::seconds(30));
    ASSERT_TRUE(status) << "pictarn still runs after \"Fermer\": it waits for its picture"
                        << seeLog(log);
    EXPECT_EQ(ChildProcess::exitCode(*status), 0) << seeLog(log);
    // held's end now lets go of a read that no process waits in any more.
}

} // namespace
