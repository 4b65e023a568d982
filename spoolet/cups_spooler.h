// The spooler on the CUPS scheduler: default destination, printer attributes,
// jobs, and a printer subscription whose events are pulled.
#pragma once

#include "spoolet/scheduler_connection.h"
#include "spoolet/spooler.h"

#include <chrono>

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
    struct Subscription {
        int id = 0;
        QString queue;
        int nextSequence = 1;
        std::uint64_t generation = 0; // of the connection it was made on
        std::chrono::steady_clock::time_point renewAt;
    };
    bool renew(SchedulerConnection::Call& call);

    const int leaseSeconds_;
    // Every question goes through this one connection.
    SchedulerConnection connection_;
    // For the message when the scheduler cannot be asked which one is the default.
    std::optional<QString> lastDefault_;
    std::optional<Subscription> subscription_;
};

} // namespace vorlane::spoolet
