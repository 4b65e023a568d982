// Both times come from the X server's own events (a map, then damage inside
// the window), read as they arrive: the figures are the program's start-up,
// not the watcher's.
#include "bench/window_start.h"

#include "bench/screen_watch.h"
#include "testing/child_process.h"

#include <stdexcept>

namespace vorlane::bench {

std::optional<WindowStart> timeWindowStart(const std::string& display,
                                           const std::vector<std::string>& argv,
                                           const std::vector<std::string>& setEnv,
                                           double timeoutSeconds) {
    using Clock = ScreenWatch::Clock;
    ScreenWatch screen(display);
    // The last run's window going away repaints the root: let that pass first.
    screen.waitForRest(std::chrono::milliseconds(100), Clock::now() + std::chrono::seconds(5));

    std::vector<std::string> env = setEnv;
    env.push_back("DISPLAY=" + display);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(timeoutSeconds));
    std::optional<testing::ChildProcess> started;
    try {
        started.emplace(testing::ProcessOptions(argv, env));
    } catch (const std::runtime_error&) {
        return std::nullopt; // not started: no window to time
    }
    auto seconds = [&](Clock::time_point at) {
        return std::chrono::duration<double>(at - start).count();
    };
    std::optional<ScreenWatch::Event> mapped;
    std::optional<WindowStart> times;
    while (!times) {
        const auto event = screen.next(deadline);
        if (!event)
            break;
        if (event->kind == ScreenWatch::Event::Kind::Mapped && !mapped)
            mapped = event;
        else if (event->kind == ScreenWatch::Event::Kind::Drawn && mapped &&
                 event->rect.overlaps(mapped->rect))
            times = WindowStart{seconds(mapped->at), seconds(event->at)};
    }
    started->stop(std::chrono::seconds(2));
    return times;
}

} // namespace vorlane::bench
