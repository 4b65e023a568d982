// Picture start: pictarn from exec to a 6000 x 4000 JPEG on screen, full-screen
// under Xvfb, against feh -F showing the same file.
#include "bench/inputs.h"
#include "bench/measure.h"
#include "bench/picture_start.h"
#include "bench/rows.h"
#include "common/twips.h"
#include "testing/x_display.h"

#include <QFile>
#include <filesystem>
#include <fstream>

namespace vorlane::bench {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr std::uint32_t kCentre = 0xff00ff; // the picture's plain middle

} // namespace

Row pictureStartRow(const Options& options) {
    Row row("picture start", "ms", 1.0);
    const int width = options.quick ? 3000 : 6000, height = options.quick ? 2000 : 4000;
    row.note = "peer: feh -F, " + std::to_string(width) + "x" + std::to_string(height) +
               " JPEG, Xvfb " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight);
    if (!testing::findOnPath("feh")) {
        row.measured = false;
        row.note = "feh is not installed (package feh)";
        return row;
    }
    const std::string root = options.work + "/picture-start-root";
    std::filesystem::create_directories(root);
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    const std::string picture = root + "/start.jpg";
    writeNoisyJpegWithPlainCentre(picture, width, height, kCentre);
    std::ofstream(root + "/photo.txt") << picture; // the path alone, as the host writes it

    testing::XvfbServer x(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) +
                          "x24");
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root,
                                          "HOME=" + root, "XDG_RUNTIME_DIR=" + root};
    // Where each shows the picture's centre: feh in the middle of the screen;
    // pictarn in the middle of its display area, laid out in twips as the
    // viewer lays it out on a full-screen window.
    const QPoint ours = twipsRect(2760, 840, pixelsToTwips(kScreenWidth) - 2900,
                                  pixelsToTwips(kScreenHeight) - 1000)
                            .center();

    auto startTime = [&](const std::vector<std::string>& argv, int px, int py) {
        // One run first, so that both sides start with the file and the
        // libraries in the page cache.
        if (!secondsToPixel(x.display(), argv, env, px, py, kCentre))
            return -1.0;
        std::vector<double> times;
        for (int i = 0; i < options.repeats; ++i) {
            const auto s = secondsToPixel(x.display(), argv, env, px, py, kCentre);
            if (!s)
                return -1.0;
            times.push_back(*s * 1000);
        }
        return median(times);
    };
    row.ours = startTime({options.bin + "/pictarn"}, ours.x(), ours.y());
    row.peer = startTime({"feh", "-F", picture}, kScreenWidth / 2, kScreenHeight / 2);
    row.measured = row.ours >= 0 && row.peer >= 0;
    if (!row.measured)
        row.note =
            row.ours < 0 ? "pictarn never showed the picture" : "feh never showed the picture";
    return row;
}

} // namespace vorlane::bench
