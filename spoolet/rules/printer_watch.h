// The monitor's refresh: the default printer watched through the spooler's
// events, read again only when something may have changed.
#pragma once

#include "spoolet/rules/spooler.h"
#include "spoolet/rules/stop_notice.h"

#include <QString>
#include <optional>

namespace vorlane::spoolet {

// The three texts of one check (Text1, Text2 and Text3), and the printer's
// condition when the check read its record.
struct CheckTexts {
    QString result;
    QString PrinterStr;
    QString JobStr;
    std::optional<PrinterCondition> printer;
};

class PrinterWatch {
public:
    explicit PrinterWatch(Spooler& spooler) : spooler_(spooler) {}

    // One refresh. The default printer is asked every time; the printer and
    // its jobs are read again, and their texts returned, only at the first
    // refresh, when the default printer changed, when the spooler reported
    // events or lost the watch, and after a check that did not succeed.
    // Nothing: the texts shown last still hold.
    std::optional<CheckTexts> refresh();

    // Ends the watch (the program ends).
    void stop();

private:
    Spooler& spooler_;
    std::optional<DefaultPrinter> shown_; // the default printer the texts shown are about
    std::optional<QString> watched_;      // the printer whose events the spooler keeps
    bool lastSucceeded_ = false;
};

} // namespace vorlane::spoolet
