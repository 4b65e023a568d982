// Screen switch: lumoset then lumora on an Xorg dummy server, against xrandr
// switching the same output there and back.
#include "bench/measure.h"
#include "bench/rows.h"
#include "testing/xorg_dummy.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorlane::bench {
namespace {

namespace fs = std::filesystem;

// The first connected output in `xrandr` (DUMMY0 on the dummy driver).
std::string connectedOutput(const std::string& display) {
    const auto r = testing::runCommand({"xrandr"}, {"DISPLAY=" + display});
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto at = line.find(" connected");
        if (at != std::string::npos)
            return line.substr(0, at);
    }
    throw std::runtime_error("xrandr lists no connected output");
}

} // namespace

std::vector<Row> screenSwitchRows(const Options& options) {
    Row row("screen switch", "ms", 1.2);
    if (const auto why = testing::XorgDummy::missing()) {
        row.measured = false;
        row.note = *why;
        return {row};
    }
    testing::XorgDummy server(24);
    const std::string display = server.display();
    const std::vector<std::string> env = {"DISPLAY=" + display};
    const testing::ScreenState start{1280, 1024, 24};
    const testing::ScreenState switched{1024, 768, 24};

    // Both programs keep their settings beside themselves: a private copy.
    const fs::path folder = options.work + "/screen-switch";
    fs::create_directories(folder);
    for (const char* program : {"lumoset", "lumora"})
        fs::copy_file(fs::path(options.bin) / program, folder / program);
    std::ofstream(folder / "fResol.ini") << "[Resolution]\r\nX=1024\r\nY=768\r\n";

    const std::string output = connectedOutput(display);
    bool switchedEveryTime = true;
    // Each side's round trip, checked once per run outside the timed part.
    auto roundTrip = [&](const std::vector<std::string>& there,
                         const std::vector<std::string>& back) {
        const Sample a = runProcess(there, env);
        switchedEveryTime =
            switchedEveryTime && a.exitCode == 0 && testing::screenState(display) == switched;
        const Sample b = runProcess(back, env);
        switchedEveryTime =
            switchedEveryTime && b.exitCode == 0 && testing::screenState(display) == start;
        return Sample{a.seconds + b.seconds, 0, a.exitCode ? a.exitCode : b.exitCode};
    };
    auto ours = [&] {
        return roundTrip({(folder / "lumoset").string()}, {(folder / "lumora").string()});
    };
    auto peer = [&] {
        return roundTrip({"xrandr", "--output", output, "--mode", "1024x768"},
                         {"xrandr", "--output", output, "--mode", "1280x1024"});
    };
    ours();
    peer();
    row.ours = medianOf(options.repeats, ours).seconds * 1000;
    row.peer = medianOf(options.repeats, peer).seconds * 1000;
    row.measured = switchedEveryTime;
    row.note = "1280x1024 -> 1024x768 -> back";
    if (!row.measured)
        row.note = "a switch did not reach the wanted size";
    return {row};
}

} // namespace vorlane::bench
