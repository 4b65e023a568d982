// Blank trimming: only U+0020 counts as a blank.
#include "sendora/blanks.h"

namespace vorlane::sendora {

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace vorlane::sendora
