// Blank trimming as the mail window does it: the space character alone.
#pragma once

#include <QString>
#include <QStringView>

namespace vorlane::sendora {

// Removes U+0020 at both ends; tabs, line breaks and no-break spaces stay.
QString trimBlanks(const QString& text);

// The same, as a view into `text` (no copy).
QStringView withoutEndBlanks(QStringView text);

} // namespace vorlane::sendora
