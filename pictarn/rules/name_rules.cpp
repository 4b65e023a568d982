// The renamer's name rule: last dot, stem, extension, zero-padded number.
#include "pictarn/rules/name_rules.h"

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

std::optional<QByteArray> newFileName(const NameRuleInput& input) {
    // A "." byte is never part of a longer UTF-8 sequence: the last one found
    // in the bytes is the last dot of the name, whatever its encoding.
    const qsizetype lastDot = input.name.lastIndexOf('.');
    const bool hasDot = lastDot >= 0;
    const QByteArray extension =
        hasDot && !input.dropExtension ? input.name.mid(lastDot) : QByteArray();

    QByteArray body;
    if (input.functionCode == functionRenommage) {
        body = hasDot ? input.name.left(lastDot) : input.name;
    } else if (input.functionCode == functionNumerotation) {
        const QByteArray number = input.position < 0
                                      ? QByteArray::number(input.position + 1)
                                      : QByteArray::number(quint64(input.position) + 1);
        const int width = numberWidth(input.count);
        body = QByteArray(std::max<qsizetype>(0, width - number.size()), '0') + number;
    } else {
        return std::nullopt;
    }
    return input.prefix.toUtf8() + body + input.suffix.toUtf8() + extension;
}

} // namespace vorlane::pictarn
