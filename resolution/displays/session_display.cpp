// The choice of display layer, made once at start-up.
#include "resolution/displays/session_display.h"

#include "resolution/displays/kde_output_display.h"
#include "resolution/displays/mutter_display.h"
#include "resolution/displays/wayland_connection.h"
#include "resolution/displays/wlr_output_display.h"
#include "resolution/displays/xrandr_display.h"
#include "resolution/rules/model_display_layer.h"

#include <cstdlib>

namespace vorlane::resolution {
namespace {

SessionDisplay over(std::unique_ptr<OutputLayer> layer) {
    return {std::make_unique<ModelDisplayLayer>(std::move(layer)), std::nullopt};
}

} // namespace

SessionDisplay openSessionDisplay(CompositorLost compositorLost) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland) {
        if (auto display = XRandrDisplay::open())
            return over(std::move(display));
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
    if (auto display = MutterDisplay::open(connection->peerPid()))
        return over(std::move(display));
    return {nullptr, noSizeInterfaceOutcome()};
}

} // namespace vorlane::resolution
