// A roundtrip made of libwayland's read steps, with poll's time-out between them.
#include "common/wayland_roundtrip.h"

#include <cerrno>
#include <poll.h>
#include <wayland-client.h>

namespace vorlane {

bool roundtripBefore(wl_display* display, std::chrono::steady_clock::time_point deadline) {
    bool answered = false;
    static constexpr wl_callback_listener syncListener = {
        [](void* data, wl_callback* callback, std::uint32_t) {
            *static_cast<bool*>(data) = true;
            wl_callback_destroy(callback);
        }};
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &syncListener, &answered);
    while (!answered) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        if (answered) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left.count()));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

} // namespace vorlane
