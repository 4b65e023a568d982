// Texts of the printer monitor: status lines, job blocks, the result of one check.
#pragma once

#include "spoolet/rules/spooler.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorlane::spoolet {

inline const QString crLf = QStringLiteral("\r\n");

struct FlagText {
    std::uint32_t flag;
    const char16_t* text;
};

// The printer and the job status flags in the order they are tested, each
// with the text appended when it is set.
std::span<const FlagText> printerFlagTexts();
std::span<const FlagText> jobFlagTexts();

// "Printer Status = ..." (or the ready line), ending in CRLF.
QString PrinterStatusText(std::uint32_t flags);

// The status part of one job block: the spooler's text when there is one,
// else the flags in table order.
QString JobStatusText(const JobRecord& job);

// Cuts the text just before its first NUL, if any; returns the result.
QString TrimNull(QString& text);

// A string field of a spooler record: one blank when absent, else at most 256
// characters up to the first NUL.
QString StringFromPointer(const std::optional<QString>& text);

// A job's status string, up to its first NUL, at most 511 characters.
QString StatusStringFromPointer(const QString& text);

// The printer block shown in Text2; the port without user name and password.
QString printerBlock(const PrinterRecord& printer);

// The job blocks shown in Text3, or the empty-queue text.
QString jobBlocks(const std::vector<JobRecord>& jobs);

// Text1 when there is no default printer at all.
inline const QString noDefaultPrinter = QStringLiteral("Aucune imprimante par défaut.");

// Text1 while the printer list is empty: the print service gave no answer, or
// answered that no printer is installed.
inline QString emptyListText(bool serviceAnswered) {
    return serviceAnswered
               ? QStringLiteral("Aucune imprimante n'est installée.")
               : QStringLiteral("Aucune imprimante : le service d'impression ne répond pas.");
}

} // namespace vorlane::spoolet
