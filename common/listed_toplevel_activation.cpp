// The compositor's list of windows, read on a connection of its own; one of them activated.
#include "common/listed_toplevel_activation.h"

#include "common/wayland_roundtrip.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>
#include <wayland-client.h>

namespace vorlane {
namespace {

struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string title;
    std::string appId;
    bool described = false; // a "done" event has come: title and id are the compositor's
    bool closed = false;
};

struct Listing {
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    wl_seat* seat = nullptr;
    // In the order the compositor announced them.
    std::vector<std::unique_ptr<Toplevel>> toplevels;
};

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    static_cast<Toplevel*>(data)->title = title;
}
void onAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    static_cast<Toplevel*>(data)->appId = appId;
}
void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onState(void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {}
void onDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
    static_cast<Toplevel*>(data)->described = true;
}
void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*) {
    static_cast<Toplevel*>(data)->closed = true;
}
void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

constexpr zwlr_foreign_toplevel_handle_v1_listener toplevelListener = {
    onTitle, onAppId, onOutputEnter, onOutputLeave, onState, onDone, onClosed, onParent};

void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                zwlr_foreign_toplevel_handle_v1* handle) {
    auto& listing = *static_cast<Listing*>(data);
    listing.toplevels.push_back(std::make_unique<Toplevel>());
    listing.toplevels.back()->handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &toplevelListener,
                                                 listing.toplevels.back().get());
}
void onFinished(void*, zwlr_foreign_toplevel_manager_v1*) {}

constexpr zwlr_foreign_toplevel_manager_v1_listener managerListener = {onToplevel, onFinished};

// Versions this code speaks: the handle's events up to "parent" are listened to.
constexpr std::uint32_t managerVersion = 3;
constexpr std::uint32_t seatVersion = 1;

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto& listing = *static_cast<Listing*>(data);
    if (!listing.manager &&
        std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
        listing.manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                             std::min(version, managerVersion)));
        zwlr_foreign_toplevel_manager_v1_add_listener(listing.manager, &managerListener, &listing);
    } else if (!listing.seat && std::strcmp(interface, wl_seat_interface.name) == 0) {
        listing.seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, seatVersion));
    }
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

using Clock = std::chrono::steady_clock;

const Toplevel* find(const Listing& listing, const std::string& title, const std::string& appId) {
    for (auto t = listing.toplevels.rbegin(); t != listing.toplevels.rend(); ++t)
        if ((*t)->described && !(*t)->closed && (*t)->title == title && (*t)->appId == appId)
            return t->get();
    return nullptr;
}

} // namespace

bool activateListedToplevel(const std::string& title, const std::string& appId,
                            std::chrono::milliseconds bound) {
    const Clock::time_point deadline = Clock::now() + bound;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Listing listing;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &listing);

    bool sent = false;
    // The globals, then the windows listed at binding, then their descriptions.
    if (roundtripBefore(display, deadline) && listing.manager && listing.seat) {
        // A window mapped a moment ago may be announced a little later.
        const Toplevel* found = nullptr;
        while (!(found = find(listing, title, appId)) && Clock::now() < deadline) {
            if (!roundtripBefore(display, deadline))
                break;
            if (!find(listing, title, appId)) {
                pollfd fd{wl_display_get_fd(display), POLLIN, 0};
                poll(&fd, 1, 50);
            }
        }
        if (found) {
            zwlr_foreign_toplevel_handle_v1_activate(found->handle, listing.seat);
            sent = roundtripBefore(display, deadline);
        }
    }

    for (const auto& t : listing.toplevels)
        zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
    if (listing.manager) {
        zwlr_foreign_toplevel_manager_v1_stop(listing.manager);
        zwlr_foreign_toplevel_manager_v1_destroy(listing.manager);
    }
    if (listing.seat)
        wl_seat_destroy(listing.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return sent;
}

} // namespace vorlane
