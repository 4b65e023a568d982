// Watches the root window for MapNotify while the program starts: no polling,
// so the figure is the program's own start-up and not the watcher's.
#include "bench/window_start.h"

#include "testing/child_process.h"

#include <X11/Xlib.h>
#include <chrono>
#include <memory>
#include <poll.h>
#include <stdexcept>

namespace vorlane::bench {

std::optional<double> secondsToFirstWindow(const std::string& display,
                                           const std::vector<std::string>& argv,
                                           const std::vector<std::string>& setEnv,
                                           double timeoutSeconds) {
    std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(display.c_str()), XCloseDisplay);
    if (!x)
        return std::nullopt;
    const Window root = DefaultRootWindow(x.get());
    XSelectInput(x.get(), root, SubstructureNotifyMask);
    XSync(x.get(), True);

    std::vector<std::string> env = setEnv;
    env.push_back("DISPLAY=" + display);

    const auto start = std::chrono::steady_clock::now();
    std::optional<testing::ChildProcess> started;
    try {
        started.emplace(testing::ProcessOptions(argv, env));
    } catch (const std::runtime_error&) {
        return std::nullopt; // not started: no window to time
    }
    testing::ChildProcess& program = *started;

    std::optional<double> seconds;
    const int fd = ConnectionNumber(x.get());
    while (!seconds) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > timeoutSeconds)
            break;
        while (XPending(x.get()) && !seconds) {
            XEvent event;
            XNextEvent(x.get(), &event);
            if (event.type == MapNotify && event.xmap.event == root)
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (!seconds) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
        }
    }
    program.stop(std::chrono::seconds(2));
    return seconds;
}

} // namespace vorlane::bench
