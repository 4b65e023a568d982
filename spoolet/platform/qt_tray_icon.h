// The tray seam on QSystemTrayIcon.
#pragma once

#include "spoolet/platform/tray_icon.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

class QDBusServiceWatcher;

namespace vorlane::spoolet {

class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    bool available() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void remove() override;
    void onActivated(Handler handler) override;
    void onAvailabilityChanged(AvailabilityHandler handler) override;
    // The menu goes to the tray only where Qt exports it over D-Bus: a tray
    // that embeds the icon (XEmbed) would pop it up on the right press, over
    // the window that the press shows.
    void addMenuEntry(const QString& text, std::function<void()> chosen) override;
    void showMessage(const QString& title, const QString& text) override;

private:
    void watchTheWatcher();
    void watcherPresent(bool present);
    void reconsider();

    QSystemTrayIcon icon_;
    Handler handler_;
    // Qt tells nobody when a tray appears or goes. Where it shows the icon
    // through a StatusNotifierWatcher, each question is a fresh bus connection
    // and calls to the watcher that wait for it: then the watcher's own name
    // and host signals say when to ask. Otherwise (an embedding tray, or no
    // watcher on the bus), the cheap question is asked once a second.
    QTimer availabilityPoll_;
    bool available_ = false;
    // Qt's own balloon, named for screen readers.
    void showBalloon(const QString& title, const QString& text);

    bool busTray_ = false;
    bool watcherKnown_ = false;
    std::unique_ptr<QDBusServiceWatcher> watcherName_;
    std::unique_ptr<QObject> hostSignals_;
    AvailabilityHandler availabilityHandler_;
    QMenu menu_;
};

} // namespace vorlane::spoolet
