// Settings-file bytes as INI text and back: plain bytes, UTF-8 with its mark, UTF-16 with its mark.
#pragma once

#include <string>
#include <string_view>

namespace vorlane::resolution {

enum class IniEncoding {
    Bytes,   // no mark: ANSI or UTF-8 bytes, taken as they are
    Utf8Bom, // EF BB BF, then UTF-8
    Utf16LE, // FF FE, then UTF-16 little-endian
    Utf16BE, // FE FF, then UTF-16 big-endian
};

struct IniText {
    IniEncoding encoding = IniEncoding::Bytes;
    std::string text; // the content after the mark; UTF-16 as UTF-8
    std::string tail; // an odd last byte of a UTF-16 file, kept as it was
};

// The text the INI rules read. UTF-16 code units that pair with no other
// (lone surrogates) become three-byte sequences of their own, so that
// encodedIni() gives every byte back.
IniText decodedIni(std::string_view bytes);

// The bytes of the text in its encoding, its mark first. UTF-8 sequences that
// are not valid become, in UTF-16, one character per byte (the byte's value).
std::string encodedIni(const IniText& text);

} // namespace vorlane::resolution
