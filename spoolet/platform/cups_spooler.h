// The spooler on the CUPS scheduler: default destination, printer attributes,
// jobs, and a printer subscription whose events are pulled (and told on the
// system bus, to pull them at once).
#pragma once

#include "spoolet/platform/scheduler_connection.h"
#include "spoolet/rules/spooler.h"

#include <chrono>
#include <vector>

namespace vorlane::spoolet {

class CupsSpooler final : public Spooler {
public:
    // leaseSeconds: how long the scheduler keeps a subscription nobody
    // renews; it is renewed when half of it has passed.
    explicit CupsSpooler(int leaseSeconds = 300);

    DefaultPrinter defaultPrinter() override;
    PrinterAnswer printer(const QString& name) override;
    JobsAnswer jobs(const QString& name) override;
    bool watch(const QString& name) override;
    PrinterEvents newEvents() override;
    void unwatch() override;

private:
    // The printer's own subscription, and one on the whole scheduler for
    // completed jobs: the scheduler tells a printer's subscribers nothing
    // when a job that never started (a held or pending one) is cancelled.
    struct Subscription {
        QString queue;
        int printerId = 0;
        int serverId = 0; // 0: the scheduler refused it
        int signalId = 0; // told on the system bus; 0: refused
        int nextPrinterSequence = 1;
        int nextServerSequence = 1;
        std::uint64_t generation = 0; // of the connection they were made on
        std::chrono::steady_clock::time_point renewAt;
    };
    // Pulled with Get-Notifications, or pushed to recipient (a notifier's URI).
    int subscribe(SchedulerConnection::Call& call, const QString& target,
                  const std::vector<const char*>& events, const char* recipient = nullptr);
    bool renew(SchedulerConnection::Call& call, int id);
    void cancel(SchedulerConnection::Call& call, int id);

    const int leaseSeconds_;
    // Every question goes through this one connection.
    SchedulerConnection connection_;
    // For the message when the scheduler cannot be asked which one is the default.
    std::optional<QString> lastDefault_;
    std::optional<Subscription> subscription_;
};

} // namespace vorlane::spoolet
