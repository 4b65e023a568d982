// A tray icon for tests: records what the window did with it and lets the test activate it.
#pragma once

#include "spoolet/tray_icon.h"

#include <utility>

namespace vorlane::spoolet::fakes {

class FakeTrayIcon final : public TrayIcon {
public:
    bool available() const override { return trayAvailable; }
    void add(const QIcon& icon, const QString& tip) override {
        ++adds;
        shown = true;
        this->tip = tip;
        this->icon = icon;
    }
    void remove() override {
        ++removes;
        shown = false;
    }
    void onActivated(Handler h) override { handler = std::move(h); }
    void activate(Activation a) {
        if (handler)
            handler(a);
    }

    bool trayAvailable = true;
    bool shown = false;
    QIcon icon;
    int adds = 0;
    int removes = 0;
    QString tip;
    Handler handler;
};

} // namespace vorlane::spoolet::fakes
