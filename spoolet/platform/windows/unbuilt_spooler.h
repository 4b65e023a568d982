// The Windows build's spooler, until one asks the system's print spooler.
#pragma once

#include "spoolet/rules/spooler.h"

namespace vorlane::spoolet {

// Answers every question with ERROR_NOT_SUPPORTED, which the window shows as
// the spooler's failure: the Windows build does not read printers' states and
// jobs yet, and must not show a printer as idle when nothing was asked.
class UnbuiltSpooler final : public Spooler {
public:
    DefaultPrinter defaultPrinter() override;
    PrinterAnswer printer(const QString& name) override;
    JobsAnswer jobs(const QString& name) override;
    bool watch(const QString& name) override;
    PrinterEvents newEvents() override;
    void unwatch() override;
};

} // namespace vorlane::spoolet
