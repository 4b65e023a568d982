// Reads one screen pixel every 2 ms: a drawing event would say that something
// was drawn, not that the picture is on screen, and a 1 x 1 read costs the
// server next to nothing, on both sides of a row alike.
#include "bench/picture_start.h"

#include "testing/child_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

namespace vorlane::bench {
namespace {

bool pixelIs(Display* x, Window root, int px, int py, std::uint32_t rgb) {
    XImage* image = XGetImage(x, root, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // A 24-bit TrueColor root: 8 bits a channel, red highest.
    const auto near = [](unsigned long a, unsigned long b) {
        return std::abs(long(a) - long(b)) <= 24;
    };
    return near((pixel >> 16) & 0xff, (rgb >> 16) & 0xff) &&
           near((pixel >> 8) & 0xff, (rgb >> 8) & 0xff) && near(pixel & 0xff, rgb & 0xff);
}

// The middle of the largest mapped top-level window, if there is one.
std::optional<std::pair<int, int>> middleOfLargestWindow(Display* x, Window root) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, root, &rootReturn, &parent, &children, &count))
        return std::nullopt;
    std::optional<std::pair<int, int>> middle;
    long largest = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable ||
            a.override_redirect)
            continue;
        if (long(a.width) * a.height > largest) {
            largest = long(a.width) * a.height;
            middle = std::pair{a.x + a.width / 2, a.y + a.height / 2};
        }
    }
    if (children)
        XFree(children);
    return middle;
}

} // namespace

std::optional<double> secondsToPixel(const std::string& display,
                                     const std::vector<std::string>& argv,
                                     const std::vector<std::string>& setEnv,
                                     std::optional<std::pair<int, int>> at, std::uint32_t rgb,
                                     double timeoutSeconds) {
    std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(display.c_str()),
                                                           XCloseDisplay);
    if (!connection)
        return std::nullopt;
    const Window root = DefaultRootWindow(connection.get());
    auto showsColour = [&] {
        const auto point = at ? at : middleOfLargestWindow(connection.get(), root);
        return point && pixelIs(connection.get(), root, point->first, point->second, rgb);
    };
    // The last run's window may still be on its way out.
    for (int i = 0; showsColour(); ++i) {
        if (i == 2500)
            throw std::runtime_error("the screen keeps showing the picture's colour");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    std::vector<std::string> env = setEnv;
    env.push_back("DISPLAY=" + display);
    const auto start = std::chrono::steady_clock::now();
    std::optional<testing::ChildProcess> started;
    try {
        started.emplace(testing::ProcessOptions(argv, env));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    std::optional<double> seconds;
    while (!seconds) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > timeoutSeconds || !started->running())
            break;
        if (showsColour())
            seconds = elapsed;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    started->stop(std::chrono::seconds(2));
    return seconds;
}

} // namespace vorlane::bench
