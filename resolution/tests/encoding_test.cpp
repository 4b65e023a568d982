// Settings files in the encodings Windows tools write: read, rewritten in their own encoding, read
// back.
#include "resolution/fakes/memory_settings_files.h"
#include "resolution/rules/ini_encoding.h"
#include "resolution/rules/settings_access.h"

#include <gtest/gtest.h>

using namespace vorlane::resolution;
using vorlane::resolution::fakes::MemorySettingsFiles;

namespace {

// The text in UTF-16 of that byte order, each character below U+0100 or a
// surrogate given as its code unit.
std::string utf16(std::u16string_view text, bool little) {
    std::string bytes;
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

struct EncodingCase {
    const char* name;
    std::string (*encode)(std::u16string_view text);
};

const EncodingCase encodings[] = {
    {"plain bytes with CR LF",
     [](std::u16string_view t) { return std::string(t.begin(), t.end()); }},
    {"UTF-8 with its mark",
     [](std::u16string_view t) { return "\xEF\xBB\xBF" + std::string(t.begin(), t.end()); }},
    {"UTF-16LE with its mark", [](std::u16string_view t) { return "\xFF\xFE" + utf16(t, true); }},
    {"UTF-16BE with its mark", [](std::u16string_view t) { return "\xFE\xFF" + utf16(t, false); }},
};

TEST(Encodings, ReadRewrittenInTheirOwnEncodingAndReadBack) {
    const struct {
        const char* name;
        std::u16string before;
        std::u16string after; // once X is set to " 1280"
    } files[] = {
        {"CR LF", u"[Resolution]\r\nX=1024\r\nY=768\r\n", u"[Resolution]\r\nX= 1280\r\nY=768\r\n"},
        {"CR only", u"[Resolution]\rX=1024\rY=768\r", u"[Resolution]\rX= 1280\rY=768\r"},
        {"LF, blanks around = and another letter case", u"[resolution]\n x = 1024 \nY = 768\n",
         u"[resolution]\nX= 1280\nY = 768\n"},
        {"key added", u"; host\r\n[Resolution]\r\nY=768\r\n",
         u"; host\r\n[Resolution]\r\nY=768\r\nX= 1280\r\n"},
    };
    const std::string path = "/programs/fResol.ini";
    for (const auto& encoding : encodings) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(encoding.name) + ", " + file.name);
            MemorySettingsFiles settings;
            settings.files[path] = {FileState::Read, encoding.encode(file.before)};
            if (file.before.find(u"X") != std::u16string::npos ||
                file.before.find(u"x") != std::u16string::npos) {
                EXPECT_EQ(LitDansFichierIni(settings, "Resolution", "X", path, ""), "1024");
            }
            EXPECT_EQ(LitDansFichierIni(settings, "Resolution", "Y", path, ""), "768");

            ASSERT_NE(EcritDansFichierIni(settings, "Resolution", "X", " 1280", path), 0);
            EXPECT_EQ(settings.read(path).bytes, encoding.encode(file.after));
            EXPECT_EQ(LitDansFichierIni(settings, "Resolution", "X", path, ""), "1280");
            EXPECT_EQ(LitDansFichierIni(settings, "Resolution", "Y", path, ""), "768");
        }
    }
}

TEST(Encodings, EveryOtherByteOfAUtf16FileComesBackAsItWas) {
    // Accented letters, a pair of surrogates, a lone one of each kind, a NUL
    // and an odd last byte: none of them is touched by a rewrite.
    const std::u16string comment = u"; \u00e9cran \u20ac \xD83D\xDE00 \xDC00 \xD800 x\u0000y";
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "LE" : "BE");
        const std::string mark = little ? "\xFF\xFE" : "\xFE\xFF";
        const std::string before =
            mark + utf16(comment + u"\r\n[Resolution]\r\nX=1024\r\n", little) + "\x07";
        const IniText text = decodedIni(before);
        EXPECT_EQ(text.encoding, little ? IniEncoding::Utf16LE : IniEncoding::Utf16BE);
        EXPECT_EQ(encodedIni(text), before);

        MemorySettingsFiles settings;
        settings.files["f"] = {FileState::Read, before};
        ASSERT_NE(EcritDansFichierIni(settings, "Resolution", "X", " 800", "f"), 0);
        EXPECT_EQ(settings.read("f").bytes,
                  mark + utf16(comment + u"\r\n[Resolution]\r\nX= 800\r\n", little) + "\x07");
    }
}

TEST(Encodings, MarksAloneAndPlainBytesAreKept) {
    const struct {
        const char* name;
        std::string bytes;
        IniEncoding encoding;
    } cases[] = {
        {"UTF-8 mark alone", "\xEF\xBB\xBF", IniEncoding::Utf8Bom},
        {"UTF-16LE mark alone", "\xFF\xFE", IniEncoding::Utf16LE},
        {"Windows-1252 bytes", "[R\xe9solution]\r\nX=1\r\n", IniEncoding::Bytes},
        {"a cut UTF-8 mark is plain bytes", "\xEF\xBB[Resolution]", IniEncoding::Bytes},
    };
    for (const auto& c : cases) {
        const IniText text = decodedIni(c.bytes);
        EXPECT_EQ(text.encoding, c.encoding) << c.name;
        EXPECT_EQ(encodedIni(text), c.bytes) << c.name;
    }
}

} // namespace
