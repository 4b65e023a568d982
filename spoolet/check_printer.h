// One check of the default printer: its result line, printer block and job blocks.
#pragma once

#include "spoolet/spooler.h"

#include <QString>

namespace vorlane::spoolet {

// Asks the spooler about the default printer. PrinterStr is replaced by the
// printer block and JobStr appended to (callers pass both empty); the result
// is the one-line outcome for Text1.
QString CheckPrinter(Spooler& spooler, QString& PrinterStr, QString& JobStr);

} // namespace vorlane::spoolet
