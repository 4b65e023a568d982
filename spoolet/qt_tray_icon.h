// The tray seam on QSystemTrayIcon.
#pragma once

#include "spoolet/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace vorlane::spoolet {

class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon();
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
    QSystemTrayIcon icon_;
    Handler handler_;
    // Qt tells nobody when a tray appears or goes: it is asked once a second.
    QTimer availabilityPoll_;
    bool available_ = false;
    AvailabilityHandler availabilityHandler_;
    QMenu menu_;
};

} // namespace vorlane::spoolet
