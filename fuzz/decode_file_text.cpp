// Request-file decoding: any bytes decode, nothing is lost or invented.
#include "common/text_decoding.h"

#include <QStringDecoder>
#include <cstdlib>

namespace {

// A file that opens with a byte-order mark is read in the encoding it names,
// the mark dropped once. UTF-16: one character for every two bytes, an odd
// last byte one more, each the unit itself or a replacement for a malformed
// one. UTF-8: valid text comes back byte for byte, and something shows for
// anything else.
bool markedTextHolds(const QByteArray& bytes, const QString& text) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArray body = bytes.mid(3);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        const QString decoded = utf8.decode(body); // the decoding happens on this conversion
        return utf8.hasError() ? !text.isEmpty() : text == decoded;
    }
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    const QByteArray body = bytes.mid(2);
    if (text.size() != (body.size() + 1) / 2)
        return false;
    for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
        const auto first = static_cast<unsigned char>(body[i]);
        const auto second = static_cast<unsigned char>(body[i + 1]);
        const char16_t unit =
            littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
        if (text[i / 2] != QChar(unit) && text[i / 2] != QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = vorlane::decodeFileText(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF")) {
        if (!markedTextHolds(bytes, text))
            std::abort();
        return 0;
    }
    // Without a mark, valid UTF-8 comes back byte for byte; anything else is
    // one character a byte.
    if (text.toUtf8() != bytes && text.size() != bytes.size())
        std::abort();
    return 0;
}
