// The spooler on the CUPS scheduler: default destination, printer attributes, jobs.
#pragma once

#include "spoolet/spooler.h"

namespace vorlane::spoolet {

class CupsSpooler final : public Spooler {
public:
    DefaultPrinter defaultPrinter() override;
    PrinterAnswer printer(const QString& name) override;
    JobsAnswer jobs(const QString& name) override;

private:
    // For the message when the scheduler cannot be asked which one is the default.
    std::optional<QString> lastDefault_;
};

} // namespace vorlane::spoolet
