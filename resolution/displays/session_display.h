// Picks the display layer from the session: the compositor's own interface under Wayland, else
// RandR on the X server.
#pragma once

#include "resolution/displays/wayland_connection.h"
#include "resolution/rules/display_layer.h"
#include "resolution/rules/run_outcome.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorlane::resolution {

struct SessionDisplay {
    std::unique_ptr<DisplayLayer> display;
    // Why there is none: no display reachable, or a compositor that offers
    // no interface to change sizes. Nothing has been touched then.
    std::optional<RunOutcome> refusal;
};

// WAYLAND_DISPLAY set: zwlr_output_manager_v1 (wlroots), else
// kde_output_management_v2 (KDE), else org.gnome.Mutter.DisplayConfig on the
// session bus (GNOME, from the module beside the program) when its owner is
// the process that serves the Wayland socket. Unset: the X server named by
// DISPLAY. `compositorLost` runs when the Wayland connection fails during
// the run, saying whether a change had reached the compositor.
SessionDisplay openSessionDisplay(CompositorLost compositorLost);

} // namespace vorlane::resolution
