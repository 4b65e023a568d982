// Decoding and encoding of settings files by their byte-order mark.
#include "resolution/rules/ini_encoding.h"

namespace vorlane::resolution {
namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LEMark = "\xFF\xFE";
constexpr std::string_view utf16BEMark = "\xFE\xFF";

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

IniText fromUtf16(std::string_view bytes, IniEncoding encoding) {
    const bool little = encoding == IniEncoding::Utf16LE;
    const auto unitAt = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return little ? (second << 8) | first : (first << 8) | second;
    };
    IniText result{encoding, {}, {}};
    const std::size_t whole = bytes.size() & ~std::size_t(1);
    result.text.reserve(whole);
    for (std::size_t at = 0; at < whole; at += 2) {
        const char32_t unit = unitAt(at);
        if (isHighSurrogate(unit) && at + 3 < whole && isLowSurrogate(unitAt(at + 2))) {
            appendUtf8(result.text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(at + 2) - 0xDC00));
            at += 2;
        } else {
            appendUtf8(result.text, unit); // a lone surrogate too, as its own three bytes
        }
    }
    result.tail = std::string(bytes.substr(whole));
    return result;
}

// The next code point of UTF-8 text (lone surrogates accepted, as decodedIni
// makes them), or the single byte's value for a byte that starts no sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 1 || length == 0 || at + length > text.size()) {
        ++at;
        return lead;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF) {
        ++at;
        return lead;
    }
    at += length;
    return code;
}

void appendUnit(std::string& out, char32_t unit, bool little) {
    const auto high = static_cast<char>((unit >> 8) & 0xFF);
    const auto low = static_cast<char>(unit & 0xFF);
    out += little ? low : high;
    out += little ? high : low;
}

std::string toUtf16(std::string_view text, bool little) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = nextCodePoint(text, at);
        if (code >= 0x10000) {
            appendUnit(out, 0xD800 + ((code - 0x10000) >> 10), little);
            appendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF), little);
        } else {
            appendUnit(out, code, little);
        }
    }
    return out;
}

} // namespace

IniText decodedIni(std::string_view bytes) {
    if (bytes.starts_with(utf8Mark))
        return {IniEncoding::Utf8Bom, std::string(bytes.substr(utf8Mark.size())), {}};
    if (bytes.starts_with(utf16LEMark))
        return fromUtf16(bytes.substr(utf16LEMark.size()), IniEncoding::Utf16LE);
    if (bytes.starts_with(utf16BEMark))
        return fromUtf16(bytes.substr(utf16BEMark.size()), IniEncoding::Utf16BE);
    return {IniEncoding::Bytes, std::string(bytes), {}};
}

std::string encodedIni(const IniText& text) {
    switch (text.encoding) {
    case IniEncoding::Bytes:
        return text.text;
    case IniEncoding::Utf8Bom:
        return std::string(utf8Mark) + text.text;
    case IniEncoding::Utf16LE:
        return std::string(utf16LEMark) + toUtf16(text.text, true) + text.tail;
    case IniEncoding::Utf16BE:
        return std::string(utf16BEMark) + toUtf16(text.text, false) + text.tail;
    }
    return text.text;
}

} // namespace vorlane::resolution
