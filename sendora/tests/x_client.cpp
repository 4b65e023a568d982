// _NET_WM_PING, WM_DELETE_WINDOW and the PRIMARY selection through Xlib.
#include "sendora/tests/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>
#include <poll.h>

namespace vorlane::sendora::testing {
namespace {

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

bool sendProtocol(Display* display, Window window, const char* protocol, long serial) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
    event.xclient.data.l[1] = serial;
    event.xclient.data.l[2] = static_cast<long>(window);
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return sent != 0;
}

} // namespace

bool answersPing(const std::string& display, unsigned long window,
                 std::chrono::milliseconds timeout) {
    const DisplayPtr x(XOpenDisplay(display.c_str()));
    if (!x)
        return false;
    const Window root = DefaultRootWindow(x.get());
    XSelectInput(x.get(), root, StructureNotifyMask); // where the answer is sent
    const Atom ping = XInternAtom(x.get(), "_NET_WM_PING", False);
    // The serial tells this ping's answer from an earlier one's.
    static long serial = 1000;
    const long mine = ++serial;
    if (!sendProtocol(x.get(), window, "_NET_WM_PING", mine))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        while (XPending(x.get()) > 0) {
            XEvent event;
            XNextEvent(x.get(), &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == ping &&
                event.xclient.data.l[1] == mine &&
                static_cast<unsigned long>(event.xclient.data.l[2]) == window)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(x.get()), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
}

std::optional<std::string> primarySelection(const std::string& display,
                                            std::chrono::milliseconds timeout) {
    const DisplayPtr x(XOpenDisplay(display.c_str()));
    if (!x)
        return std::nullopt;
    const Window requestor =
        XCreateSimpleWindow(x.get(), DefaultRootWindow(x.get()), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(x.get(), "UTF8_STRING", False);
    const Atom into = XInternAtom(x.get(), "VORLANE_SELECTION", False);
    XConvertSelection(x.get(), XA_PRIMARY, utf8, into, requestor, CurrentTime);
    XFlush(x.get());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        while (XPending(x.get()) > 0) {
            XEvent event;
            XNextEvent(x.get(), &event);
            if (event.type != SelectionNotify)
                continue;
            if (event.xselection.property == None)
                return std::nullopt;
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(x.get(), requestor, into, 0, 1 << 20, True, AnyPropertyType,
                                   &type, &format, &count, &after, &data) != Success ||
                !data)
                return std::nullopt;
            std::string text(reinterpret_cast<const char*>(data), count);
            XFree(data);
            return text;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd fd{ConnectionNumber(x.get()), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
}

bool askToClose(const std::string& display, unsigned long window) {
    const DisplayPtr x(XOpenDisplay(display.c_str()));
    return x && sendProtocol(x.get(), window, "WM_DELETE_WINDOW", CurrentTime);
}

} // namespace vorlane::sendora::testing
