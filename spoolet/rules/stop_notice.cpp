// The stop flags, and the transition from working to stopped.
#include "spoolet/rules/stop_notice.h"

#include "spoolet/rules/status_flags.h"
#include "spoolet/rules/status_texts.h"

namespace vorlane::spoolet {

bool printerStopped(std::uint32_t status) {
    using namespace printer_status;
    constexpr std::uint32_t stopping = PAUSED | ERROR | PAPER_JAM | PAPER_OUT | PAPER_PROBLEM |
                                       NO_TONER | DOOR_OPEN | OFFLINE | NOT_AVAILABLE |
                                       OUTPUT_BIN_FULL | USER_INTERVENTION | OUT_OF_MEMORY;
    return (status & stopping) != 0;
}

namespace {

// A printer that only warns goes on printing.
bool stopped(const PrinterCondition& condition) {
    return printerStopped(condition.status & ~condition.warnings);
}

} // namespace

bool stopNotice(const std::optional<PrinterCondition>& before, const PrinterCondition& now) {
    return before && before->name == now.name && !stopped(*before) && stopped(now);
}

Notice stopNoticeTexts(const PrinterCondition& now) {
    QString line = PrinterStatusText(now.status);
    if (line.endsWith(crLf))
        line.chop(crLf.size());
    return {now.name, line.trimmed()};
}

} // namespace vorlane::spoolet
