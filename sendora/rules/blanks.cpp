// Blank trimming: only U+0020 counts as a blank.
#include "sendora/rules/blanks.h"

namespace vorlane::sendora {

QString trimBlanks(const QString& text) {
    return withoutEndBlanks(text).toString();
}

QStringView withoutEndBlanks(QStringView text) {
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace vorlane::sendora
