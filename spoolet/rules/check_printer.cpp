// The check's order of queries and which text each failure leaves behind.
#include "spoolet/rules/check_printer.h"

#include "spoolet/rules/status_texts.h"

namespace vorlane::spoolet {
namespace {

QString cannotOpen(const QString& name, int error) {
    return QStringLiteral("Cannot open printer ") + name + QStringLiteral(", Error: ") +
           QString::number(error);
}

} // namespace

QString CheckPrinter(Spooler& spooler, QString& PrinterStr, QString& JobStr) {
    return CheckPrinter(spooler, spooler.defaultPrinter(), PrinterStr, JobStr);
}

QString CheckPrinter(Spooler& spooler, const DefaultPrinter& current, QString& PrinterStr,
                     QString& JobStr, std::optional<PrinterRecord>* record) {
    if (current.error)
        return cannotOpen(current.name.value_or(QString()), *current.error);
    if (!current.name)
        return noDefaultPrinter;
    const QString& name = *current.name;

    const PrinterAnswer printer = spooler.printer(name);
    if (const auto* failure = std::get_if<SpoolerFailure>(&printer)) {
        switch (failure->step) {
        case SpoolerStep::Open:
            return cannotOpen(name, failure->error);
        case SpoolerStep::FirstQuery:
            return QStringLiteral(" > GetPrinter Failed on initial call! <");
        case SpoolerStep::Query:
            return QStringLiteral("Couldn't get Printer Status!  Error = ") +
                   QString::number(failure->error);
        }
    }
    PrinterStr = printerBlock(std::get<PrinterRecord>(printer));
    if (record)
        *record = std::get<PrinterRecord>(printer);

    const JobsAnswer jobs = spooler.jobs(name);
    if (const auto* failure = std::get_if<SpoolerFailure>(&jobs))
        return QStringLiteral(" > EnumJobs Failed on second call! <  Error = ") +
               QString::number(failure->error);
    JobStr += jobBlocks(std::get<std::vector<JobRecord>>(jobs));
    return checkSucceeded;
}

} // namespace vorlane::spoolet
