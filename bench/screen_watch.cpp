// ScreenWatch over Xlib and libXdamage: one connection, events read as they come.
#include "bench/screen_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <deque>
#include <poll.h>
#include <stdexcept>

namespace vorlane::bench {

bool ScreenRect::overlaps(const ScreenRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

struct ScreenWatch::State {
    Display* x = nullptr;
    Window root = 0;
    int damageEvent = 0;
    Damage damage = 0;
};

ScreenWatch::ScreenWatch(const std::string& display) : state_(std::make_unique<State>()) {
    state_->x = XOpenDisplay(display.c_str());
    if (!state_->x)
        throw std::runtime_error("cannot open the display " + display);
    int damageError = 0;
    if (!XDamageQueryExtension(state_->x, &state_->damageEvent, &damageError)) {
        XCloseDisplay(state_->x);
        throw std::runtime_error("the X server lacks the DAMAGE extension");
    }
    state_->root = DefaultRootWindow(state_->x);
    XSelectInput(state_->x, state_->root, SubstructureNotifyMask);
    // Every rectangle as it is drawn: nothing to acknowledge between events.
    state_->damage = XDamageCreate(state_->x, state_->root, XDamageReportRawRectangles);
    XSync(state_->x, False);
    drain();
}

ScreenWatch::~ScreenWatch() {
    XDamageDestroy(state_->x, state_->damage);
    XCloseDisplay(state_->x);
}

std::optional<ScreenWatch::Event> ScreenWatch::next(Clock::time_point deadline) {
    Display* x = state_->x;
    for (;;) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            const Clock::time_point at = Clock::now();
            if (event.type == MapNotify && event.xmap.event == state_->root) {
                XWindowAttributes a;
                if (!XGetWindowAttributes(x, event.xmap.window, &a) || a.override_redirect)
                    continue; // gone already, or a menu or tooltip
                return Event{Event::Kind::Mapped, {a.x, a.y, a.width, a.height}, at};
            }
            if (event.type == state_->damageEvent + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
                return Event{
                    Event::Kind::Drawn, {d.area.x, d.area.y, d.area.width, d.area.height}, at};
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd p{ConnectionNumber(x), POLLIN, 0};
        poll(&p, 1, int(std::min<long long>(left.count() + 1, 1000)));
    }
}

void ScreenWatch::drain() {
    XSync(state_->x, False);
    while (XPending(state_->x)) {
        XEvent event;
        XNextEvent(state_->x, &event);
    }
}

bool ScreenWatch::waitForRest(std::chrono::milliseconds quiet, Clock::time_point deadline) {
    for (;;) {
        const auto until = std::min(deadline, Clock::now() + quiet);
        std::optional<Event> e;
        while ((e = next(until)) && e->kind != Event::Kind::Drawn) {
        }
        if (!e)
            return until < deadline; // a whole quiet period, not the deadline's end
        if (Clock::now() >= deadline)
            return false;
    }
}

std::string ScreenWatch::pixels(const ScreenRect& rect) {
    XImage* image = XGetImage(state_->x, state_->root, rect.x, rect.y, unsigned(rect.width),
                              unsigned(rect.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::string bytes(image->data, size_t(image->bytes_per_line) * size_t(image->height));
    XDestroyImage(image);
    return bytes;
}

} // namespace vorlane::bench
