// Printer change: spoolet's window under Xvfb watching the default queue of a
// private cupsd, timed from the start of cupsdisable (or cupsenable) to the
// first drawing in the window; the peer is the command itself, from its
// start until the scheduler has made the change and answered. The
// scheduler tells its events on a private bus standing for the system bus.
#include "bench/measure.h"
#include "bench/rows.h"
#include "bench/screen_watch.h"
#include "testing/cups_scheduler.h"
#include "testing/session_bus.h"
#include "testing/x_display.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

namespace vorlane::bench {

std::vector<Row> printerChangeRows(const Options& options) {
    using Clock = ScreenWatch::Clock;
    constexpr double afterEventMs = 100;
    Row row("printer change on screen", "ms", afterEventMs);
    row.goal = Row::Goal::AfterPeerAtMost;
    if (!testing::CupsScheduler::installed()) {
        row.measured = false;
        row.note = "cupsd or the CUPS client commands are missing";
        return {row};
    }
    // The scheduler tells its events on a bus: a private one stands for the
    // system bus, for its D-Bus notifier and for spoolet alike.
    std::optional<testing::SessionBus> systemBus;
    if (testing::SessionBus::installed())
        systemBus.emplace(testing::SessionBus::Options{.anyUser = true});
    testing::CupsScheduler cups(systemBus ? systemBus->address() : std::string());
    const std::string queue = "Bench";
    cups.addQueue(queue);
    if (cups.run({"lpoptions", "-d", queue}).exitCode != 0)
        throw std::runtime_error("lpoptions could not set the default printer");

    testing::XvfbServer x("1280x1024x24");
    const std::string root = options.work + "/printer-change-root";
    std::filesystem::create_directories(root);
    std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    std::vector<std::string> env = cups.clientEnvironment();
    // No tray: the window shows at once. No session bus: nothing outlives the run.
    env.insert(env.end(), {"QT_QPA_PLATFORM=xcb", "VORLANE_ROOT=" + root, "XDG_RUNTIME_DIR=" + root,
                           "DBUS_SESSION_BUS_ADDRESS=disabled:", x.displayEnv()});

    ScreenWatch screen(x.display());
    testing::ProcessOptions spooletOptions({options.bin + "/spoolet"}, env);
    spooletOptions.unsetEnv = cups.unsetEnvironment();
    testing::ChildProcess spoolet(spooletOptions);
    std::optional<ScreenRect> window;
    const auto shownBy = Clock::now() + std::chrono::seconds(20);
    while (!window) {
        const auto event = screen.next(shownBy);
        if (!event)
            throw std::runtime_error("spoolet's window did not appear");
        if (event->kind == ScreenWatch::Event::Kind::Mapped)
            window = event->rect;
    }
    // The printer list filled; then the queue chosen in it, which starts the
    // monitor; its first read shown and its ticks quiet (a rest longer than
    // one 500 ms tick).
    constexpr auto rest = std::chrono::milliseconds(800);
    if (!screen.waitForRest(rest, Clock::now() + std::chrono::seconds(20)))
        throw std::runtime_error("spoolet's window keeps redrawing while nothing changes");
    const std::string listed = screen.pixels(*window);
    if (testing::runCommand({"xdotool", "mousemove", std::to_string(window->x + 30),
                             std::to_string(window->y + 8), "click", "1"},
                            {x.displayEnv()})
            .exitCode != 0)
        throw std::runtime_error("xdotool could not click the printer list");
    if (!screen.waitForRest(rest, Clock::now() + std::chrono::seconds(20)) ||
        screen.pixels(*window) == listed)
        throw std::runtime_error("choosing the printer showed nothing in spoolet's window");

    std::vector<double> onScreen, commands;
    bool everyChangeShown = true;
    bool disabled = false;
    const int changes = 2 * options.repeats + 1; // the first one warms both sides
    for (int i = 0; i < changes && everyChangeShown; ++i) {
        const std::string before = screen.pixels(*window);
        screen.drain();
        const std::vector<std::string> command = {disabled ? "cupsenable" : "cupsdisable", queue};
        disabled = !disabled;
        const auto start = Clock::now();
        Sample done;
        std::thread changer([&] { done = runProcess(command, env); });
        std::optional<Clock::time_point> drawn;
        while (!drawn) {
            const auto event = screen.next(start + std::chrono::seconds(5));
            if (!event)
                break;
            if (event->kind == ScreenWatch::Event::Kind::Drawn && event->rect.overlaps(*window))
                drawn = event->at;
        }
        changer.join();
        everyChangeShown = drawn && done.exitCode == 0;
        // Settled again, and what it shows is not what it showed before.
        everyChangeShown = everyChangeShown &&
                           screen.waitForRest(rest, Clock::now() + std::chrono::seconds(10)) &&
                           screen.pixels(*window) != before;
        if (i == 0 || !everyChangeShown)
            continue;
        onScreen.push_back(std::chrono::duration<double>(*drawn - start).count() * 1000);
        commands.push_back(done.seconds * 1000);
    }
    spoolet.stop(std::chrono::seconds(2));

    row.measured = everyChangeShown;
    row.ours = median(onScreen);
    row.peer = median(commands);
    row.note = systemBus ? "cupsdisable and cupsenable in turns; peer: the command itself"
                         : "no dbus-daemon: the tick alone; peer: the command itself";
    if (!everyChangeShown)
        row.note = "a change did not show in spoolet's window";
    return {row};
}

} // namespace vorlane::bench
