// Picture start: pictarn from exec to a 6000 x 4000 JPEG on screen, full-screen
// under Xvfb, against the fastest of the picture viewers installed here
// showing the same file, the sides taking turns.
#include "bench/inputs.h"
#include "bench/measure.h"
#include "bench/picture_start.h"
#include "bench/rows.h"
#include "common/twips.h"
#include "testing/x_display.h"

#include <QFile>
#include <filesystem>
#include <fstream>
#include <map>

namespace vorlane::bench {
namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr std::uint32_t centre = 0xff00ff; // the picture's plain middle

struct Viewer {
    std::string name;
    std::vector<std::string> argv;
    // Where it shows the picture's middle; nothing: the middle of its window.
    std::optional<std::pair<int, int>> at;
};

} // namespace

Row pictureStartRow(const Options& options) {
    Row row("picture start", "ms", 0.9);
    const int width = options.quick ? 3000 : 6000, height = options.quick ? 2000 : 4000;
    const std::string root = options.work + "/picture-start-root";
    std::filesystem::create_directories(root);
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    const std::string picture = root + "/start.jpg";

    // feh full-screen shows it in the middle of the screen; the others in
    // the middle of the window they open.
    std::vector<Viewer> viewers;
    if (testing::findOnPath("feh"))
        viewers.push_back(
            {"feh -F", {"feh", "-F", picture}, std::pair{screenWidth / 2, screenHeight / 2}});
    if (testing::findOnPath("gpicview"))
        viewers.push_back({"gpicview", {"gpicview", picture}, std::nullopt});
    if (testing::findOnPath("ristretto"))
        viewers.push_back({"ristretto", {"ristretto", picture}, std::nullopt});
    if (viewers.empty()) {
        row.measured = false;
        row.note = "no picture viewer installed (packages feh, gpicview)";
        return row;
    }
    writeNoisyJpegWithPlainCentre(picture, width, height, centre);
    std::ofstream(root + "/photo.txt") << picture; // the path alone, as the host writes it

    testing::XvfbServer x(std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24");
    // No session bus for the viewers either: each would start one otherwise.
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root,
                                          "HOME=" + root, "XDG_RUNTIME_DIR=" + root,
                                          "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    // pictarn shows the picture's middle in the middle of its display area,
    // laid out in twips as the viewer lays it out on a full-screen window.
    const QPoint ours =
        twipsRect(2760, 840, pixelsToTwips(screenWidth) - 2900, pixelsToTwips(screenHeight) - 1000)
            .center();
    viewers.insert(viewers.begin(),
                   {"pictarn", {options.bin + "/pictarn"}, std::pair{ours.x(), ours.y()}});

    // One round first, so that every side starts with the file and its
    // libraries in the page cache; then they take turns.
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, bool> failed;
    for (int round = 0; round <= options.repeats; ++round)
        for (const Viewer& v : viewers) {
            const auto s = secondsToPixel(x.display(), v.argv, env, v.at, centre);
            if (!s)
                failed[v.name] = true;
            else if (round > 0)
                times[v.name].push_back(*s * 1000);
        }

    row.ours = failed["pictarn"] ? -1 : median(times["pictarn"]);
    // Each viewer's figure goes into the note; the fastest one is the peer.
    std::string peers, fastest;
    for (size_t i = 1; i < viewers.size(); ++i) {
        const std::string& name = viewers[i].name;
        char figure[64];
        if (failed[name])
            std::snprintf(figure, sizeof figure, "%s failed", name.c_str());
        else
            std::snprintf(figure, sizeof figure, "%s %.0f ms", name.c_str(), median(times[name]));
        peers += (peers.empty() ? "" : ", ") + std::string(figure);
        if (!failed[name] && (fastest.empty() || median(times[name]) < row.peer)) {
            fastest = name;
            row.peer = median(times[name]);
        }
    }
    row.measured = !failed["pictarn"] && !fastest.empty();
    row.note = "peer: fastest of " + peers + "; " + std::to_string(width) + "x" +
               std::to_string(height) + " JPEG, Xvfb " + std::to_string(screenWidth) + "x" +
               std::to_string(screenHeight);
    if (failed["pictarn"])
        row.note = "pictarn never showed the picture";
    else if (fastest.empty())
        row.note = "no viewer showed the picture: " + peers;
    return row;
}

} // namespace vorlane::bench
