// Shown text of names that may not be UTF-8.
#include "pictarn/rules/file_name.h"

#include <algorithm>

namespace vorlane::pictarn {
namespace {

// Length of the valid UTF-8 sequence at bytes[i] (0 when it is not one),
// with its code point. Overlong forms, surrogates and values above U+10FFFF
// are not valid.
int utf8Sequence(const QByteArray& bytes, qsizetype i, char32_t& codePoint) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length;
    char32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = at(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString shownName(const QByteArray& bytes) {
    // Most names are plain ASCII with no backslash: each byte reads as itself.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\'; }))
        return QString::fromLatin1(bytes);
    QString shown;
    shown.reserve(bytes.size());
    const auto hex = [](unsigned value) { return QLatin1Char("0123456789ABCDEF"[value & 0xF]); };
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t codePoint = 0;
        const int length = utf8Sequence(bytes, i, codePoint);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            shown += QLatin1String("\\x");
            shown += hex(byte >> 4);
            shown += hex(byte);
            ++i;
            continue;
        }
        if (codePoint == U'\\') {
            // What comes next decides: an escape (invalid byte), another
            // backslash, or an "x" would make this one ambiguous.
            const qsizetype next = i + 1;
            char32_t nextPoint = 0;
            const bool ambiguous =
                next < bytes.size() && (utf8Sequence(bytes, next, nextPoint) == 0 ||
                                        nextPoint == U'\\' || nextPoint == U'x');
            shown += ambiguous ? QLatin1String("\\\\") : QLatin1String("\\");
        } else {
            shown += QString::fromUcs4(&codePoint, 1);
        }
        i += length;
    }
    return shown;
}

} // namespace vorlane::pictarn
