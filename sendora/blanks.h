// Blank trimming as the mail window does it: the space character alone.
#pragma once

#include <QString>

namespace vorlane::sendora {

// Removes U+0020 at both ends; tabs, line breaks and no-break spaces stay.
QString trimBlanks(const QString& text);

} // namespace vorlane::sendora
