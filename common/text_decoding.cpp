// Decoding of host files: UTF-8 first, Windows-1252 as the fallback.
#include "common/text_decoding.h"

#include <QStringDecoder>
#include <array>

namespace vorlane {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes that
// the code page leaves unassigned map to the C1 control of the same value,
// as the platform's own conversion does.
constexpr std::array<char16_t, 32> highControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

QString decodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(highControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}

} // namespace

QString decodeFileText(const QByteArray& bytes) {
    // A file saved with a byte-order mark ("Unicode" or "UTF-8" in a Windows
    // editor) says its own encoding; the decoder drops the mark itself.
    const struct {
        const char* mark;
        QStringDecoder::Encoding encoding;
    } marked[] = {
        {"\xEF\xBB\xBF", QStringDecoder::Utf8},
        {"\xFF\xFE", QStringDecoder::Utf16LE},
        {"\xFE\xFF", QStringDecoder::Utf16BE},
    };
    for (const auto& [mark, encoding] : marked) {
        if (bytes.startsWith(mark))
            return QStringDecoder(encoding, QStringDecoder::Flag::Stateless).decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

} // namespace vorlane
