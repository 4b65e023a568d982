// Reaching the Wayland compositor or the X server Qt would use; XWayland chosen under GNOME.
#include "common/graphical_session.h"

#include "common/wayland_roundtrip.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace vorlane {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool waylandAnswers() {
    const std::string socket = environment("WAYLAND_DISPLAY");
    // Without WAYLAND_DISPLAY, Qt goes to the default socket only in a Wayland
    // session. A relative name lies in the runtime folder: without one it
    // names nothing (and libwayland would say so on standard error).
    if (socket.empty() && environment("XDG_SESSION_TYPE") != "wayland")
        return false;
    if (socket.rfind('/', 0) != 0 && environment("XDG_RUNTIME_DIR").empty())
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

// The X display Qt's xcb platform opens: "-display" among the arguments,
// else DISPLAY.
bool xAnswers(int argc, char** argv) {
    std::string name = environment("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            name = argv[i + 1];
    if (name.empty())
        return false;
    // The connection's setup alone, one exchange with the server: Xlib's
    // XOpenDisplay would add a few more (extensions, keyboard, resources)
    // before the program's window, which the program's own connection
    // makes again.
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The platform names Qt is given, in order ("wayland;xcb" lists two; text
// after ':' is the plugin's options).
std::vector<std::string> requestedPlatforms(int argc, char** argv) {
    std::string list = environment("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            list = argv[i + 1];
    std::vector<std::string> names;
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        std::string_view name = rest.substr(0, end);
        name = name.substr(0, name.find(':'));
        if (!name.empty())
            names.emplace_back(name);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return names;
}

// Whether the compositor Qt would reach offers that global, asked within a
// bound: a compositor that does not answer in time is taken not to.
bool compositorOffers(const char* interface) {
    if (!waylandAnswers())
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    struct Search {
        const char* interface;
        bool found = false;
    } search{interface};
    static constexpr wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t, const char* name, std::uint32_t) {
            auto* s = static_cast<Search*>(data);
            s->found = s->found || std::strcmp(name, s->interface) == 0;
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &search);
    constexpr std::chrono::seconds answerBound{5};
    const bool answered = roundtripBefore(display, std::chrono::steady_clock::now() + answerBound);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && search.found;
}

} // namespace

int checkGraphicalSession(const char* program, int argc, char** argv) {
    std::vector<std::string> platforms = requestedPlatforms(argc, argv);
    if (platforms.empty())
        platforms = {"wayland", "xcb"};
    for (const auto& platform : platforms) {
        if (platform.rfind("wayland", 0) == 0) {
            if (waylandAnswers())
                return 0;
        } else if (platform == "xcb") {
            if (xAnswers(argc, argv))
                return 0;
        } else {
            return 0; // offscreen, vnc, eglfs...: nothing to reach here
        }
    }
    std::fprintf(stderr,
                 "%s : une session graphique est nécessaire (DISPLAY et WAYLAND_DISPLAY absents "
                 "ou injoignables).\n",
                 program);
    return noGraphicalSession;
}

bool preferXWaylandUnderGnome(int argc, char** argv) {
    if (!requestedPlatforms(argc, argv).empty())
        return false;
    if (!compositorOffers("gtk_shell1") || !xAnswers(argc, argv))
        return false;
    return setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;
}

} // namespace vorlane
