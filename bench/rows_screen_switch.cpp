// Screen switch: lumoset then lumora on an Xorg dummy server, against xrandr
// switching the same output there and back; and the same on a headless
// sway, against swaymsg. The sides take turns.
#include "bench/measure.h"
#include "bench/rows.h"
#include "testing/sway_session.h"
#include "testing/xorg_dummy.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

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

// Both programs keep their settings beside themselves, and load their X
// screen's layer from there: a private copy, set to switch to 1024 x 768.
fs::path programsFolder(const Options& options, const std::string& name) {
    const fs::path folder = options.work + "/" + name;
    fs::create_directories(folder);
    for (const char* program : {"lumoset", "lumora", "x11_display.so"})
        fs::copy_file(fs::path(options.bin) / program, folder / program);
    std::ofstream(folder / "fResol.ini") << "[Resolution]\r\nX=1024\r\nY=768\r\n";
    return folder;
}

using Command = std::vector<std::string>;

// How long each step waits before it starts, outside the timed part. A
// compositor's cost for a change depends on how long ago the last one was:
// headless sway answered in 0.1 ms within 3 ms of the last change, 1 ms
// after 12 ms and 4 ms from 20 ms on. Steps started back to back made the
// row measure that phase more than either side (the same build's median
// went from 0.8x to 2.6x between runs). Each step now starts from a server
// at rest, as a host's start finds it.
constexpr auto settle = std::chrono::milliseconds(50);

// ours and peer each switch there and back, in turns; whether the screen
// had the wanted size after every step is checked outside the timed part.
void timeRoundTrips(Row& row, const Options& options, const std::vector<std::string>& env,
                    const std::pair<Command, Command>& ours,
                    const std::pair<Command, Command>& peer, const std::function<bool()>& switched,
                    const std::function<bool()>& back) {
    bool everyTime = true;
    auto roundTrip = [&](const std::pair<Command, Command>& side) {
        std::this_thread::sleep_for(settle);
        const Sample a = runProcess(side.first, env);
        everyTime = everyTime && a.exitCode == 0 && switched();
        std::this_thread::sleep_for(settle);
        const Sample b = runProcess(side.second, env);
        everyTime = everyTime && b.exitCode == 0 && back();
        return (a.seconds + b.seconds) * 1000;
    };
    std::vector<double> oursTimes, peerTimes;
    for (int round = 0; round <= options.repeats; ++round) {
        const double a = roundTrip(ours), b = roundTrip(peer);
        if (round == 0)
            continue; // warms both sides
        oursTimes.push_back(a);
        peerTimes.push_back(b);
    }
    row.ours = median(oursTimes);
    row.peer = median(peerTimes);
    row.measured = everyTime;
    if (!everyTime)
        row.note = "a switch did not reach the wanted size";
}

Row xorgRow(const Options& options) {
    Row row("screen switch: X11", "ms", 1.1);
    if (const auto why = testing::XorgDummy::missing()) {
        row.measured = false;
        row.note = *why;
        return row;
    }
    testing::XorgDummy server(24);
    const std::string display = server.display();
    const testing::ScreenState start{1280, 1024, 24};
    const testing::ScreenState switched{1024, 768, 24};
    const fs::path folder = programsFolder(options, "screen-switch-x11");
    const std::string output = connectedOutput(display);
    row.note =
        "Xorg dummy, 1280x1024 -> 1024x768 -> back; peer: xrandr --output " + output + " --mode";
    timeRoundTrips(
        row, options, {"DISPLAY=" + display},
        {{(folder / "lumoset").string()}, {(folder / "lumora").string()}},
        {{"xrandr", "--output", output, "--mode", "1024x768"},
         {"xrandr", "--output", output, "--mode", "1280x1024"}},
        [&] { return testing::screenState(display) == switched; },
        [&] { return testing::screenState(display) == start; });
    return row;
}

Row swayRow(const Options& options) {
    Row row("screen switch: sway", "ms", 1.2);
    if (const auto why = testing::SwaySession::missing()) {
        row.measured = false;
        row.note = *why;
        return row;
    }
    testing::SwaySession sway({.width = 1280, .height = 1024, .scale = 1, .extraConfig = {}});
    auto env = sway.clientEnv();
    env.push_back("DISPLAY=");
    env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    const fs::path folder = programsFolder(options, "screen-switch-sway");
    auto outputIs = [&](int width, int height) {
        const auto outputs = sway.outputs();
        return outputs.size() == 1 && outputs[0].active && outputs[0].width == width &&
               outputs[0].height == height;
    };
    const std::string output = sway.outputs().at(0).name;
    row.note =
        "headless sway, 1280x1024 -> 1024x768 -> back; peer: swaymsg output " + output + " mode";
    timeRoundTrips(
        row, options, env, {{(folder / "lumoset").string()}, {(folder / "lumora").string()}},
        {{"swaymsg", "--", "output", output, "mode", "--custom", "1024x768"},
         {"swaymsg", "--", "output", output, "mode", "--custom", "1280x1024"}},
        [&] { return outputIs(1024, 768); }, [&] { return outputIs(1280, 1024); });
    return row;
}

} // namespace

std::vector<Row> screenSwitchRows(const Options& options) {
    std::vector<Row> rows;
    using MakeRow = Row (*)(const Options&);
    for (const auto& [name, row] :
         {std::pair<const char*, MakeRow>{"screen switch: X11", xorgRow},
          std::pair<const char*, MakeRow>{"screen switch: sway", swayRow}}) {
        // A server that does not come up costs its own row only.
        try {
            rows.push_back(row(options));
        } catch (const std::exception& e) {
            Row failed(name, "ms", 1);
            failed.measured = false;
            failed.note = std::string("could not run: ") + e.what();
            rows.push_back(failed);
        }
    }
    return rows;
}

} // namespace vorlane::bench
