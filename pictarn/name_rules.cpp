// The renamer's name rule: last dot, stem, extension, zero-padded number.
#include "pictarn/name_rules.h"

#include <algorithm>

namespace vorlane::pictarn {
namespace {

int decimalDigits(quint64 value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

// Counted unsigned so that the largest count and position still get their
// number (and a nonsensical negative one no overflow).
int numberWidth(qint64 count) {
    return count < 0 ? 1 : decimalDigits(quint64(count) + 1);
}

std::optional<QString> newFileName(const NameRuleInput& input) {
    const qsizetype lastDot = input.name.lastIndexOf(QLatin1Char('.'));
    const bool hasDot = lastDot >= 0;
    const QString extension = hasDot && !input.dropExtension ? input.name.mid(lastDot) : QString();

    QString body;
    if (input.functionCode == kFunctionRenommage) {
        body = hasDot ? input.name.left(lastDot) : input.name;
    } else if (input.functionCode == kFunctionNumerotation) {
        const QString number = input.position < 0 ? QString::number(input.position + 1)
                                                  : QString::number(quint64(input.position) + 1);
        const int width = numberWidth(input.count);
        body = QString(std::max<qsizetype>(0, width - number.size()), QLatin1Char('0')) + number;
    } else {
        return std::nullopt;
    }
    return input.prefix + body + input.suffix + extension;
}

} // namespace vorlane::pictarn
