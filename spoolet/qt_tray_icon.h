// The tray seam on QSystemTrayIcon.
#pragma once

#include "spoolet/tray_icon.h"

#include <QSystemTrayIcon>

namespace vorlane::spoolet {

class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon();
    bool available() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void remove() override;
    void onActivated(Handler handler) override;

private:
    QSystemTrayIcon icon_;
    Handler handler_;
};

} // namespace vorlane::spoolet
