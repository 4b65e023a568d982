// The listener on the system bus, on its own thread. The signals only wake
// the watch: their arguments, which any client of the bus could have sent,
// are never read.
#include "spoolet/platform/scheduler_signals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <array>

namespace vorlane::spoolet {

namespace {

// What the notifier sends, under one path and interface.
constexpr const char* notifierPath = "/org/cups/cupsd/Notifier";
constexpr const char* notifierInterface = "org.cups.cupsd.Notifier";
constexpr std::array<const char*, 15> notifierSignals{"PrinterStateChanged",
                                                      "PrinterStopped",
                                                      "PrinterRestarted",
                                                      "PrinterShutdown",
                                                      "PrinterModified",
                                                      "PrinterDeleted",
                                                      "PrinterAdded",
                                                      "PrinterMediaChanged",
                                                      "PrinterFinishingsChanged",
                                                      "JobCreated",
                                                      "JobState",
                                                      "JobProgress",
                                                      "JobStopped",
                                                      "JobConfigChanged",
                                                      "JobCompleted"};

constexpr const char* connectionName = "spoolet-scheduler-signals";

} // namespace

class SchedulerSignalListener : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void start() {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SystemBus, connectionName);
        if (!bus.isConnected())
            return;
        for (const char* name : notifierSignals)
            bus.connect(QString(), QString::fromLatin1(notifierPath),
                        QString::fromLatin1(notifierInterface), QString::fromLatin1(name), this,
                        SLOT(heard(QDBusMessage)));
    }
    Q_INVOKABLE void stop() { QDBusConnection::disconnectFromBus(connectionName); }

signals:
    void rang();

private slots:
    void heard(const QDBusMessage&) { emit rang(); }
};

SchedulerSignals::SchedulerSignals(QObject* parent)
    : QObject(parent), listener_(new SchedulerSignalListener) {
    listener_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, listener_, &QObject::deleteLater);
    // Queued across the threads: the ring reaches this object's thread.
    connect(listener_, &SchedulerSignalListener::rang, this, &SchedulerSignals::rang);
    thread_.setObjectName(QStringLiteral("scheduler signals"));
}

SchedulerSignals::~SchedulerSignals() {
    if (thread_.isRunning()) {
        QMetaObject::invokeMethod(listener_, &SchedulerSignalListener::stop, Qt::QueuedConnection);
        thread_.quit();
        thread_.wait();
    } else {
        delete listener_;
    }
}

void SchedulerSignals::listen() {
    if (thread_.isRunning())
        return;
    thread_.start();
    QMetaObject::invokeMethod(listener_, &SchedulerSignalListener::start, Qt::QueuedConnection);
}

} // namespace vorlane::spoolet

#include "scheduler_signals.moc"
