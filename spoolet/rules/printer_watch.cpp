// When the watch reads the printer again, and when it moves its subscription.
#include "spoolet/rules/printer_watch.h"

#include "spoolet/rules/check_printer.h"

namespace vorlane::spoolet {

std::optional<CheckTexts> PrinterWatch::refresh() {
    const DefaultPrinter current = spooler_.defaultPrinter();
    bool read = !shown_ || *shown_ != current || !lastSucceeded_;
    if (current.name && !current.error) {
        // Watch first and read afterwards, so that no change falls between the two.
        if (watched_ != current.name) {
            read = true;
            watched_ = spooler_.watch(*current.name) ? current.name : std::nullopt;
        } else if (const PrinterEvents events = spooler_.newEvents();
                   events != PrinterEvents::None) {
            read = true;
            if (events == PrinterEvents::Lost)
                watched_ = spooler_.watch(*current.name) ? current.name : std::nullopt;
        }
    }
    if (!read)
        return std::nullopt;
    CheckTexts texts;
    std::optional<PrinterRecord> record;
    texts.result = CheckPrinter(spooler_, current, texts.PrinterStr, texts.JobStr, &record);
    if (record && current.name)
        texts.printer = PrinterCondition{*current.name, record->status, record->warnings};
    shown_ = current;
    lastSucceeded_ = texts.result == checkSucceeded;
    return texts;
}

void PrinterWatch::stop() {
    if (watched_)
        spooler_.unwatch();
    watched_.reset();
}

} // namespace vorlane::spoolet
