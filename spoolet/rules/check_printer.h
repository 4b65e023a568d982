// One check of the default printer: its result line, printer block and job blocks.
#pragma once

#include "spoolet/rules/spooler.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vorlane::spoolet {

// Text1 after a check in which every read succeeded.
inline const QString checkSucceeded = QStringLiteral("Etat de l'imprimante");

// Asks the spooler about the default printer. PrinterStr is replaced by the
// printer block and JobStr appended to (callers pass both empty); the result
// is the one-line outcome for Text1.
QString CheckPrinter(Spooler& spooler, QString& PrinterStr, QString& JobStr);

// The same check for a default printer the caller has just asked for. When
// `record` is given, it receives the printer's record once it is read, and is
// left alone otherwise.
QString CheckPrinter(Spooler& spooler, const DefaultPrinter& current, QString& PrinterStr,
                     QString& JobStr, std::optional<PrinterRecord>* record = nullptr);

} // namespace vorlane::spoolet
