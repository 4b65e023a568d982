// The _NET_WM_STATE and restacking requests sent to xfwm4 through Qt's X connection.
#include "common/xfwm_full_screen_layer.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace vorlane {
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window manager's name, as it announces itself (_NET_WM_NAME of the
// _NET_SUPPORTING_WM_CHECK window).
std::string windowManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const auto property = [&](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        return std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
            xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, name, type, 0, 256), nullptr),
            &std::free);
    };
    const auto check =
        property(root, internAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || xcb_get_property_value_length(check.get()) < 4)
        return {};
    const xcb_window_t wm = *static_cast<xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name =
        property(wm, internAtom(connection, "_NET_WM_NAME"), internAtom(connection, "UTF8_STRING"));
    if (!name)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       xcb_get_property_value_length(name.get()));
}

class XfwmFullScreenLayer final : public QObject {
public:
    XfwmFullScreenLayer(QWidget* window, xcb_connection_t* connection, xcb_window_t root)
        : QObject(window), widget_(window), connection_(connection), root_(root),
          netWmState_(internAtom(connection, "_NET_WM_STATE")),
          above_(internAtom(connection, "_NET_WM_STATE_ABOVE")) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                &XfwmFullScreenLayer::focusChanged);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive && kept_) {
                        askAbove(false);
                        kept_ = false;
                    }
                });
    }

private:
    void focusChanged(QWindow* now) {
        QWindow* own = widget_->windowHandle();
        if (!own || now == own) {
            // Focused, xfwm4 lifts it by itself; losing the focus next time
            // it drops it again, so the request is made anew then.
            kept_ = false;
            return;
        }
        if (kept_ || !now || !(widget_->windowState() & Qt::WindowFullScreen) ||
            !transientOf(now, own))
            return;
        kept_ = true;
        // Withdrawn first: asking again for a state xfwm4 holds changes nothing.
        askAbove(false);
        askAbove(true);
        restackOver(own, now);
    }

    static bool transientOf(const QWindow* window, const QWindow* owner) {
        for (const QWindow* w = window->transientParent(); w; w = w->transientParent())
            if (w == owner)
                return true;
        return false;
    }

    void askAbove(bool above) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(widget_->winId());
        event.type = netWmState_;
        event.data.data32[0] = above ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        event.data.data32[1] = above_;
        event.data.data32[3] = 1; // from an application
        send(&event);
    }

    // A window restacked over another that is not its sibling in the X tree
    // (both sit in the window manager's frames) asks through the root window,
    // as the ICCCM has it. A plain raise would make xfwm4 activate the window
    // and take the keyboard from the transient.
    void restackOver(QWindow* window, QWindow* sibling) {
        xcb_configure_request_event_t request{};
        request.response_type = XCB_CONFIGURE_REQUEST;
        request.parent = root_;
        request.window = static_cast<xcb_window_t>(window->winId());
        request.sibling = static_cast<xcb_window_t>(sibling->winId());
        request.stack_mode = XCB_STACK_MODE_ABOVE;
        request.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
        send(&request);
    }

    template <typename Event> void send(const Event* event) {
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(event));
        xcb_flush(connection_);
    }

    QWidget* widget_;
    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t netWmState_;
    xcb_atom_t above_;
    bool kept_ = false;
};

} // namespace

void keepFullScreenOverXfwmPanels(QWidget* fullScreenWindow) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (windowManagerName(connection, root) != "Xfwm4")
        return;
    new XfwmFullScreenLayer(fullScreenWindow, connection, root);
}

} // namespace vorlane
