// Every spooler question refused with ERROR_NOT_SUPPORTED.
#include "spoolet/platform/windows/unbuilt_spooler.h"

#include <windows.h>

namespace vorlane::spoolet {

DefaultPrinter UnbuiltSpooler::defaultPrinter() {
    return DefaultPrinter{std::nullopt, static_cast<int>(ERROR_NOT_SUPPORTED)};
}

PrinterAnswer UnbuiltSpooler::printer(const QString&) {
    return SpoolerFailure{SpoolerStep::Open, static_cast<int>(ERROR_NOT_SUPPORTED)};
}

JobsAnswer UnbuiltSpooler::jobs(const QString&) {
    return SpoolerFailure{SpoolerStep::Open, static_cast<int>(ERROR_NOT_SUPPORTED)};
}

bool UnbuiltSpooler::watch(const QString&) {
    return false;
}

PrinterEvents UnbuiltSpooler::newEvents() {
    return PrinterEvents::Lost;
}

void UnbuiltSpooler::unwatch() {}

} // namespace vorlane::spoolet
