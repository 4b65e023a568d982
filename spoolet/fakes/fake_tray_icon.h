// A tray icon for tests: records what the window did with it and lets the test activate it.
#pragma once

#include "spoolet/platform/tray_icon.h"

#include <utility>
#include <vector>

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
    void onAvailabilityChanged(AvailabilityHandler h) override {
        availabilityHandler = std::move(h);
    }
    // The desktop's tray appears or goes away.
    void setAvailable(bool available) {
        trayAvailable = available;
        if (availabilityHandler)
            availabilityHandler(available);
    }
    void addMenuEntry(const QString& text, std::function<void()> chosen) override {
        menu.push_back({text, std::move(chosen)});
    }
    // The user picks the menu entry with this text; false when there is none.
    bool chooseMenuEntry(const QString& text) {
        for (const auto& entry : menu)
            if (entry.text == text) {
                entry.chosen();
                return true;
            }
        return false;
    }
    void showMessage(const QString& title, const QString& text) override {
        messages.push_back({title, text});
    }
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
    AvailabilityHandler availabilityHandler;
    struct MenuEntry {
        QString text;
        std::function<void()> chosen;
    };
    std::vector<MenuEntry> menu;
    struct Message {
        QString title;
        QString text;
    };
    std::vector<Message> messages;
};

} // namespace vorlane::spoolet::fakes
