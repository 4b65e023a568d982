// Qt's activation reasons mapped onto the seam's, and a poll for the notification area.
#include "spoolet/platform/windows/windows_tray_icon.h"

namespace vorlane::spoolet {
namespace {

TrayIcon::Activation activation(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Context:
        return TrayIcon::Activation::Context;
    case QSystemTrayIcon::Trigger:
        return TrayIcon::Activation::Trigger;
    case QSystemTrayIcon::DoubleClick:
        return TrayIcon::Activation::DoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return TrayIcon::Activation::MiddleClick;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayIcon::Activation::Unknown;
}

} // namespace

WindowsTrayIcon::WindowsTrayIcon() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (handler_)
                             handler_(activation(reason));
                     });
    available_ = available();
    availabilityPoll_.setInterval(1000);
    QObject::connect(&availabilityPoll_, &QTimer::timeout, [this] {
        const bool now = available();
        if (now == available_)
            return;
        available_ = now;
        if (availabilityHandler_)
            availabilityHandler_(now);
    });
    availabilityPoll_.start();
}

bool WindowsTrayIcon::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void WindowsTrayIcon::add(const QIcon& icon, const QString& tip) {
    icon_.setIcon(icon);
    icon_.setToolTip(tip);
    icon_.show();
}

void WindowsTrayIcon::remove() {
    icon_.hide();
}

void WindowsTrayIcon::onActivated(Handler handler) {
    handler_ = std::move(handler);
}

void WindowsTrayIcon::onAvailabilityChanged(AvailabilityHandler handler) {
    availabilityHandler_ = std::move(handler);
}

void WindowsTrayIcon::addMenuEntry(const QString&, std::function<void()>) {}

void WindowsTrayIcon::showMessage(const QString& title, const QString& text) {
    icon_.showMessage(title, text, QSystemTrayIcon::Warning);
}

} // namespace vorlane::spoolet
