// The choice of display layer, made once at start-up.
#include "resolution/displays/session_display.h"

#include "posix/program_folder.h"
#include "resolution/displays/gnome_display_module.h"
#include "resolution/displays/kde_output_display.h"
#include "resolution/displays/wayland_connection.h"
#include "resolution/displays/wlr_output_display.h"
#include "resolution/displays/x11_display_module.h"
#include "resolution/rules/model_display_layer.h"

#include <cstdlib>
#include <dlfcn.h>

namespace vorlane::resolution {
namespace {

SessionDisplay over(std::unique_ptr<OutputLayer> layer) {
    return {std::make_unique<ModelDisplayLayer>(std::move(layer)), std::nullopt};
}

// The entry point of a layer's module beside the program, or null when it
// cannot be loaded. The module stays loaded for the rest of the run: the
// layer's code lives in it.
template <typename Entry> Entry moduleEntry(const char* file, const char* entry) {
    const auto folder = posix::programFolder();
    void* module = folder ? dlopen((*folder / file).c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    return module ? reinterpret_cast<Entry>(dlsym(module, entry)) : nullptr;
}

// The RandR layer comes from its module, loaded here only, so that Wayland
// sessions never load the X libraries.
std::optional<SessionDisplay> openX11Display() {
    const auto open = moduleEntry<OpenX11Display>(x11DisplayModule, x11DisplayEntry);
    if (!open)
        return SessionDisplay{nullptr, noX11ModuleOutcome()};
    if (OutputLayer* layer = open())
        return over(std::unique_ptr<OutputLayer>(layer));
    return std::nullopt;
}

// GNOME's layer comes from its module, loaded here only, so that other
// sessions never load gio.
std::optional<SessionDisplay> openGnomeDisplay(std::optional<pid_t> compositor) {
    const auto open = moduleEntry<OpenGnomeDisplay>(gnomeDisplayModule, gnomeDisplayEntry);
    if (!open)
        return std::nullopt;
    if (OutputLayer* layer = open(compositor.value_or(0)))
        return over(std::unique_ptr<OutputLayer>(layer));
    return SessionDisplay{nullptr, noSizeInterfaceOutcome()};
}

} // namespace

SessionDisplay openSessionDisplay(CompositorLost compositorLost) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland) {
        if (auto display = openX11Display())
            return std::move(*display);
        return {nullptr, noDisplayOutcome()};
    }
    auto connection = WaylandConnection::open(std::move(compositorLost));
    if (!connection)
        return {nullptr, noCompositorOutcome()};
    if (WlrOutputDisplay::offeredBy(*connection)) {
        if (auto display = WlrOutputDisplay::open(std::move(connection)))
            return over(std::move(display));
        return {nullptr, noCompositorOutcome()};
    }
    if (KdeOutputDisplay::offeredBy(*connection)) {
        if (auto display = KdeOutputDisplay::open(std::move(connection)))
            return over(std::move(display));
        return {nullptr, noCompositorOutcome()};
    }
    // GNOME's interface is on the session bus, not on the Wayland socket: it
    // is used only from the compositor itself, never from another program
    // that took the name or from a session bus of another session.
    if (auto display = openGnomeDisplay(connection->peerPid()))
        return std::move(*display);
    return {nullptr, noGnomeModuleOutcome()};
}

} // namespace vorlane::resolution
