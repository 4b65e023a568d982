// The choice of display layer, made once at start-up.
#include "resolution/displays/session_display.h"

#include "resolution/displays/kde_output_display.h"
#include "resolution/displays/mutter_display.h"
#include "resolution/displays/wayland_connection.h"
#include "resolution/displays/wlr_output_display.h"
#include "resolution/displays/xrandr_display.h"

#include <cstdlib>

namespace vorlane::resolution {

SessionDisplay openSessionDisplay(std::function<void()> compositorLost) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland) {
        if (auto display = XRandrDisplay::open())
            return {std::move(display), std::nullopt};
        return {nullptr, noDisplayOutcome()};
    }
    auto connection = WaylandConnection::open(std::move(compositorLost));
    if (!connection)
        return {nullptr, noCompositorOutcome()};
    if (WlrOutputDisplay::offeredBy(*connection)) {
        if (auto display = WlrOutputDisplay::open(std::move(connection)))
            return {std::move(display), std::nullopt};
        return {nullptr, noCompositorOutcome()};
    }
    if (KdeOutputDisplay::offeredBy(*connection)) {
        if (auto display = KdeOutputDisplay::open(std::move(connection)))
            return {std::move(display), std::nullopt};
        return {nullptr, noCompositorOutcome()};
    }
    // GNOME's interface is on the session bus, not on the Wayland socket: it
    // is used only from the compositor itself, never from another program
    // that took the name or from a session bus of another session.
    if (auto display = MutterDisplay::open(connection->peerPid()))
        return {std::move(display), std::nullopt};
    return {nullptr, noSizeInterfaceOutcome()};
}

} // namespace vorlane::resolution
