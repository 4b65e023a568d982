// The tray seam on QSystemTrayIcon.
#pragma once

#include "spoolet/tray_icon.h"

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

private:
    QSystemTrayIcon icon_;
    Handler handler_;
    // Qt tells nobody when a tray appears or goes: it is asked once a second.
    QTimer availabilityPoll_;
    bool available_ = false;
    AvailabilityHandler availabilityHandler_;
};

} // namespace vorlane::spoolet
