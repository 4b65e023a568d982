// The scheduler's own D-Bus notifier heard on the system bus: a ring each
// time it reports a printer or job event, so that the watch reads at once
// instead of at its next tick.
#pragma once

#include <QObject>
#include <QThread>

namespace vorlane::spoolet {

class SchedulerSignalListener;

class SchedulerSignals : public QObject {
    Q_OBJECT
public:
    explicit SchedulerSignals(QObject* parent = nullptr);
    ~SchedulerSignals() override;

    // Starts listening, the first time, on a thread of its own: connecting
    // to the bus never holds up the window. No bus, or none that answers:
    // it never rings, and the watch keeps its tick.
    void listen();

signals:
    // The scheduler reported an event (any printer's, any subscriber's: what
    // changed is read from the scheduler itself). Delivered on the thread
    // this object lives on.
    void rang();

private:
    QThread thread_;
    SchedulerSignalListener* listener_; // lives on thread_
};

} // namespace vorlane::spoolet
