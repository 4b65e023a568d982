// Watches the root window for MapNotify while the program starts: no polling,
// so the figure is the program's own start-up and not the watcher's.
#include "bench/window_start.h"

#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

    std::vector<std::string> args = argv;
    std::vector<char*> argvPtrs;
    for (auto& a : args)
        argvPtrs.push_back(a.data());
    argvPtrs.push_back(nullptr);
    std::vector<std::string> env = setEnv;
    env.push_back("DISPLAY=" + display);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (auto& e : env)
            putenv(e.data());
        setpgid(0, 0);
        execvp(argvPtrs[0], argvPtrs.data());
        _exit(127);
    }
    if (pid < 0)
        return std::nullopt;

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
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return seconds;
}

} // namespace vorlane::bench
