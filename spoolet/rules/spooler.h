// The spooler seam: one printer's record and its job list, or a failure with an error number.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vorlane::spoolet {

// Text fields are optional where the spooler may hand out no string at all.
struct PrinterRecord {
    std::uint32_t status = 0;
    std::optional<QString> name;
    std::optional<QString> driver;
    std::optional<QString> port;
    // The flags of status that only conditions of severity warning or report
    // gave: the printer goes on printing (one tray of several empty, toner low).
    std::uint32_t warnings = 0;
};

struct JobRecord {
    std::int32_t jobId = 0;
    std::int32_t totalPages = 0;
    std::uint32_t status = 0;
    std::optional<QString> statusText; // the spooler's own description; decides over the flags
};

// Which query failed: opening the printer, the first (sizing) query, or the
// query that reads the record.
enum class SpoolerStep { Open, FirstQuery, Query };

struct SpoolerFailure {
    SpoolerStep step = SpoolerStep::Open;
    int error = 0;
};

// The default printer as the spooler sees it. No name and no error: there is
// no default printer. An error: the spooler could not be asked; name is then
// the last one known, when there is one.
struct DefaultPrinter {
    std::optional<QString> name;
    std::optional<int> error;
    friend bool operator==(const DefaultPrinter&, const DefaultPrinter&) = default;
};

// What the spooler reports about a watched printer since it was last asked:
// nothing, some events (its state, its configuration or its jobs changed), or
// that the watch is gone (never set up, refused, or ended by the spooler).
enum class PrinterEvents { None, Arrived, Lost };

using PrinterAnswer = std::variant<PrinterRecord, SpoolerFailure>;
using JobsAnswer = std::variant<std::vector<JobRecord>, SpoolerFailure>;

class Spooler {
public:
    virtual ~Spooler() = default;
    virtual DefaultPrinter defaultPrinter() = 0;
    virtual PrinterAnswer printer(const QString& name) = 0;
    // The printer's not-completed jobs in the spooler's order.
    virtual JobsAnswer jobs(const QString& name) = 0;

    // Asks the spooler to keep this printer's events for newEvents, ending
    // any earlier watch; false when it refuses.
    virtual bool watch(const QString& name) = 0;
    virtual PrinterEvents newEvents() = 0;
    // Ends the watch, if there is one.
    virtual void unwatch() = 0;
};

} // namespace vorlane::spoolet
