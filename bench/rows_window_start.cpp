// Window start: each windowed program from exec to its window mapped under
// Xvfb, against the smallest Qt Widgets program.
#include "bench/measure.h"
#include "bench/rows.h"
#include "bench/window_start.h"
#include "testing/x_display.h"

#include <filesystem>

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

    auto startTime = [&](const std::string& program) {
        // One run first, so that every side starts with the same warm caches.
        secondsToFirstWindow(x.display(), {program}, env);
        std::vector<double> times;
        for (int i = 0; i < options.repeats; ++i) {
            const auto s = secondsToFirstWindow(x.display(), {program}, env);
            if (!s)
                return -1.0;
            times.push_back(*s * 1000);
        }
        return median(times);
    };

    const double peer = startTime(options.tools + "/vorlane_minimal_window");
    std::vector<Row> rows;
    for (const char* program : {"sendora", "pictarn", "spoolet"}) {
        Row row;
        row.name = std::string("window start: ") + program;
        row.unit = "ms";
        row.bound = 1.3;
        row.ours = startTime(options.bin + "/" + program);
        row.peer = peer;
        row.measured = row.ours >= 0 && peer >= 0;
        if (!row.measured)
            row.note = "no window appeared";
        rows.push_back(row);
    }
    return rows;
}

} // namespace vorlane::bench
