// One exchange with a Wayland compositor that gives up at a deadline.
#pragma once

#include <chrono>

struct wl_display;

namespace vorlane {

// Sends what is queued and handles the compositor's events until a sync sent
// now is answered. False when the connection fails or the deadline passes
// first: a compositor that hangs does not hold the caller.
bool roundtripBefore(wl_display* display, std::chrono::steady_clock::time_point deadline);

} // namespace vorlane
