// The tray icon on Windows: Qt's icon in the notification area (Shell_NotifyIcon).
#pragma once

#include "spoolet/platform/tray_icon.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace vorlane::spoolet {

class WindowsTrayIcon final : public TrayIcon {
public:
    WindowsTrayIcon();

    bool available() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void remove() override;
    void onActivated(Handler handler) override;
    void onAvailabilityChanged(AvailabilityHandler handler) override;
    // The notification area only reports the press: the window shows its own menu.
    void addMenuEntry(const QString& text, std::function<void()> chosen) override;
    void showMessage(const QString& title, const QString& text) override;

private:
    QSystemTrayIcon icon_;
    Handler handler_;
    AvailabilityHandler availabilityHandler_;
    bool available_ = false;
    QTimer availabilityPoll_; // Explorer's task bar may come and go
};

} // namespace vorlane::spoolet
