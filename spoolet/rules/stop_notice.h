// When the monitored printer's stop is worth one desktop notification, and
// what the notification says.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vorlane::spoolet {

// The default printer as one check read it: its name, its status flags, and
// those of them that only warnings gave (see PrinterRecord).
struct PrinterCondition {
    QString name;
    std::uint32_t status = 0;
    std::uint32_t warnings = 0;
    friend bool operator==(const PrinterCondition&, const PrinterCondition&) = default;
};

// Whether the flags say that the printer cannot print until someone acts:
// stopped or paused, or a reason of severity error (no paper, a jam, no
// toner, a door open, off line, ...). Warnings (toner low) and work in
// progress (printing, busy) do not stop it.
bool printerStopped(std::uint32_t status);

// Whether going from `before` (what the last check that read the printer
// found; nothing at start-up) to `now` calls for a notification: the same
// printer, working before and stopped now by flags that no mere warning gave.
// A printer that stays stopped, or one that the user just made the default, is
// not told about again.
bool stopNotice(const std::optional<PrinterCondition>& before, const PrinterCondition& now);

struct Notice {
    QString title; // the printer's name
    QString text;  // the status line shown in the window, without its line end
};
Notice stopNoticeTexts(const PrinterCondition& now);

} // namespace vorlane::spoolet
