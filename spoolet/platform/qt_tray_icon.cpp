// Qt's activation reasons mapped onto the seam's, the icon's menu, and when to
// ask again whether there is a tray.
#include "spoolet/platform/qt_tray_icon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <functional>

namespace vorlane::spoolet {
namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// The receiver of the watcher's host signals (the bus delivers to slots).
class HostSignals final : public QObject {
    Q_OBJECT
public:
    explicit HostSignals(std::function<void()> changed) : changed_(std::move(changed)) {}

public slots:
    void changed() { changed_(); }

private:
    std::function<void()> changed_;
};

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

QtTrayIcon::QtTrayIcon() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (handler_)
                             handler_(activation(reason));
                     });
    // Qt gives the menu a platform menu only when it exports it, that is when
    // the icon is an item of a StatusNotifierWatcher (Qt chose that once, at
    // its start, and keeps to it).
    icon_.setContextMenu(&menu_);
    busTray_ = menu_.platformMenu() != nullptr;
    if (!busTray_)
        icon_.setContextMenu(nullptr);
    available_ = available();
    availabilityPoll_.setInterval(1000);
    QObject::connect(&availabilityPoll_, &QTimer::timeout, [this] { reconsider(); });
    if (busTray_)
        watchTheWatcher();
    else
        availabilityPoll_.start();
}

QtTrayIcon::~QtTrayIcon() = default;

// The watcher's name and host signals, and whether it is there now, all
// without waiting on the bus. Until the answer comes the icon is where Qt
// put it a moment ago, on a watcher.
void QtTrayIcon::watchTheWatcher() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        availabilityPoll_.start();
        return;
    }
    watcherName_ = std::make_unique<QDBusServiceWatcher>(watcherService, bus,
                                                         QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(watcherName_.get(), &QDBusServiceWatcher::serviceOwnerChanged,
                     [this](const QString&, const QString&, const QString& newOwner) {
                         watcherKnown_ = true;
                         watcherPresent(!newOwner.isEmpty());
                     });
    hostSignals_ = std::make_unique<HostSignals>([this] { reconsider(); });
    // From any sender: naming the watcher would have Qt look up its owner
    // and wait for the answer. A stray signal costs one more question.
    for (const QString& signal : {QStringLiteral("StatusNotifierHostRegistered"),
                                  QStringLiteral("StatusNotifierHostUnregistered")})
        bus.connect(QString(), watcherPath, watcherService, signal, hostSignals_.get(),
                    SLOT(changed()));
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner << watcherService;
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(hasOwner), hostSignals_.get());
    QObject::connect(answer, &QDBusPendingCallWatcher::finished,
                     [this](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         // A change of owner since then is the newer news.
                         if (watcherKnown_)
                             return;
                         watcherKnown_ = true;
                         const QDBusPendingReply<bool> reply = *call;
                         watcherPresent(reply.isValid() && reply.value());
                     });
}

void QtTrayIcon::watcherPresent(bool present) {
    if (present)
        availabilityPoll_.stop();
    else
        availabilityPoll_.start();
    reconsider();
}

void QtTrayIcon::reconsider() {
    const bool now = available();
    if (now == available_)
        return;
    available_ = now;
    if (availabilityHandler_)
        availabilityHandler_(now);
}

bool QtTrayIcon::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::add(const QIcon& icon, const QString& tip) {
    icon_.setIcon(icon);
    icon_.setToolTip(tip);
    // Without a StatusNotifierWatcher at start-up Qt falls back to the X11
    // tray, which needs the xcb platform: elsewhere (Wayland) that icon can
    // never show, and only complains on standard error.
    if (QGuiApplication::platformName() != QLatin1String("xcb") && !available())
        return;
    icon_.show();
}

void QtTrayIcon::remove() {
    icon_.hide();
}

void QtTrayIcon::onActivated(Handler handler) {
    handler_ = std::move(handler);
}

void QtTrayIcon::onAvailabilityChanged(AvailabilityHandler handler) {
    availabilityHandler_ = std::move(handler);
}

void QtTrayIcon::addMenuEntry(const QString& text, std::function<void()> chosen) {
    menu_.addAction(text, std::move(chosen));
    icon_.setContextMenu(&menu_);
    // Qt gives the menu a platform menu only when it exports it.
    if (!menu_.platformMenu())
        icon_.setContextMenu(nullptr);
}

void QtTrayIcon::showMessage(const QString& title, const QString& text) {
    // An icon on a StatusNotifierWatcher already speaks through the desktop's
    // notification service. On an XEmbed tray Qt draws a balloon of its own,
    // which screen readers do not present: the service is asked first there
    // too, and the balloon is only for a session that has none.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (busTray_ || !bus.isConnected()) {
        showBalloon(title, text);
        return;
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    notify << QStringLiteral("Spoolet") << uint(0) << QStringLiteral("spoolet") << title << text
           << QStringList() << hints << -1;
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(notify), &menu_);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished,
                     [this, title, text](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         if (call->isError())
                             showBalloon(title, text);
                     });
}

void QtTrayIcon::showBalloon(const QString& title, const QString& text) {
    icon_.showMessage(title, text, QSystemTrayIcon::Warning);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->inherits("QBalloonTip"))
            continue;
        window->setAccessibleName(title);
        window->setAccessibleDescription(text);
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            button->setAccessibleName(QStringLiteral("Fermer"));
    }
}

} // namespace vorlane::spoolet

#include "qt_tray_icon.moc"
