// Window start: sendora, pictarn and spoolet from exec to their window mapped
// and to its first paint under Xvfb, against a bare Qt label measured the
// same way, in alternating rounds.
#include "bench/measure.h"
#include "bench/rows.h"
#include "bench/window_start.h"
#include "testing/x_display.h"

#include <filesystem>
#include <map>

namespace vorlane::bench {

std::vector<Row> windowStartRows(const Options& options) {
    testing::XvfbServer x("1920x1080x24");
    const std::string root = options.work + "/window-start-root";
    std::filesystem::create_directories(root);
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    // No tray and no scheduler: spoolet then shows its window at once, and
    // its printer list comes back empty without waiting on a network.
    const std::vector<std::string> env = {
        "QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root, "HOME=" + root,
        "CUPS_SERVER=" + root + "/no-scheduler.sock", "XDG_RUNTIME_DIR=" + root};

    const std::string floor = "a bare Qt label";
    // The viewer's window covers the screen: a backing store of the screen's
    // size to fill and hand over, which a small label does not have. Its own
    // row against a label of that size shows what is the program's.
    const std::string fullScreenFloor = "a bare Qt label, full-screen";
    const std::vector<std::pair<std::string, std::vector<std::string>>> sides = {
        {floor, {options.tools + "/vorlane_minimal_window"}},
        {fullScreenFloor, {options.tools + "/vorlane_minimal_window", "--full-screen"}},
        {"sendora", {options.bin + "/sendora"}},
        {"pictarn", {options.bin + "/pictarn"}},
        {"spoolet", {options.bin + "/spoolet"}},
    };
    std::map<std::string, std::vector<double>> mapped, painted;
    std::map<std::string, bool> failed;
    // One round first, so that every side starts with the same warm caches;
    // then the sides take turns, so that a slow moment of the machine falls
    // on all of them alike. A start takes some 40 ms and swings by a third
    // from one to the next: three times the usual rounds keep the medians
    // from swinging across a goal between two runs of the same build.
    const int rounds = 3 * options.repeats;
    for (int round = 0; round <= rounds; ++round)
        for (const auto& [name, program] : sides) {
            const auto s = timeWindowStart(x.display(), program, env);
            if (!s) {
                failed[name] = true;
                continue;
            }
            if (round == 0)
                continue;
            mapped[name].push_back(s->mappedSeconds * 1000);
            painted[name].push_back(s->paintedSeconds * 1000);
        }

    std::vector<Row> rows;
    for (const auto& [label, bound, times] :
         {std::tuple{"window mapped: ", 1.3, &mapped}, {"first paint: ", 1.25, &painted}})
        for (const char* program : {"sendora", "pictarn", "spoolet"}) {
            Row row(label + std::string(program), "ms", bound);
            row.measured = !failed[program] && !failed[floor];
            row.ours = median((*times)[program]);
            row.peer = median((*times)[floor]);
            row.note = "floor: " + floor;
            if (!row.measured)
                row.note = failed[floor] ? "the label's window never appeared or painted"
                                         : "no window appeared or painted";
            rows.push_back(row);
        }
    Row fullScreen("full-screen paint: pictarn", "ms", 1.25);
    fullScreen.measured = !failed["pictarn"] && !failed[fullScreenFloor];
    fullScreen.ours = median(painted["pictarn"]);
    fullScreen.peer = median(painted[fullScreenFloor]);
    fullScreen.note = "floor: " + fullScreenFloor;
    if (!fullScreen.measured)
        fullScreen.note = failed[fullScreenFloor] ? "the label's window never appeared or painted"
                                                  : "no window appeared or painted";
    rows.push_back(fullScreen);
    return rows;
}

} // namespace vorlane::bench
