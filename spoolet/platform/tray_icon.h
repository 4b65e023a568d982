// The tray seam: one icon with a tip that reports how the user activated it.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>

namespace vorlane::spoolet {

class TrayIcon {
public:
    enum class Activation { Context, Trigger, DoubleClick, MiddleClick, Unknown };
    using Handler = std::function<void(Activation)>;
    using AvailabilityHandler = std::function<void(bool available)>;

    virtual ~TrayIcon() = default;
    // Whether the desktop has a tray that can show the icon at all.
    virtual bool available() const = 0;
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual void onActivated(Handler handler) = 0;
    // Called when a tray appears on the desktop or goes away.
    virtual void onAvailabilityChanged(AvailabilityHandler handler) = 0;
    // An entry of the icon's own menu. Trays that draw the menu themselves
    // (the D-Bus ones) offer it; trays that only report the press do not.
    virtual void addMenuEntry(const QString& text, std::function<void()> chosen) = 0;
    // A desktop notification from the icon (the desktop's notification
    // service where it has one).
    virtual void showMessage(const QString& title, const QString& text) = 0;
};

} // namespace vorlane::spoolet
