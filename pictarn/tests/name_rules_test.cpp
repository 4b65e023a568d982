// The renamer's name rule: stem or number, texts around it, the last extension.
#include "pictarn/rules/name_rules.h"

#include <gtest/gtest.h>
#include <limits>

using vorlane::pictarn::NameRuleInput;
using vorlane::pictarn::newFileName;
using vorlane::pictarn::numberWidth;

namespace {

struct NameCase {
    const char* label;
    NameRuleInput input;
    const char* expected;
};

NameRuleInput input(const char* name, qint64 position, qint64 count, const char* code,
                    const char* prefix, const char* suffix, bool drop) {
    return {QByteArray(name),
            position,
            count,
            QString::fromUtf8(code),
            QString::fromUtf8(prefix),
            QString::fromUtf8(suffix),
            drop};
}

TEST(NewFileName, BuildsTheNameFromItsParts) {
    const NameCase cases[] = {
        {"texts around the stem", input("photo.jpg", 0, 1, "1", "vac_", "_2011", false),
         "vac_photo_2011.jpg"},
        {"extension dropped", input("photo.jpg", 0, 1, "1", "vac_", "", true), "vac_photo"},
        {"last dot splits", input("archive.tar.gz", 0, 1, "1", "", "_old", false),
         "archive.tar_old.gz"},
        {"no dot", input("LISEZMOI", 0, 1, "1", "a_", "", false), "a_LISEZMOI"},
        {"no dot, drop has no effect", input("LISEZMOI", 0, 1, "1", "a_", "", true), "a_LISEZMOI"},
        {"dot first", input(".profil", 0, 1, "1", "x", "", false), "x.profil"},
        {"dot last", input("fin.", 0, 1, "1", "", "_b", false), "fin_b."},
        {"accents kept", input("été.JPG", 0, 1, "1", "à_", "", false), "à_été.JPG"},
        {"twelve files, third", input("img.jpg", 2, 12, "0", "", "", false), "03.jpg"},
        {"nine files, first", input("a.bmp", 0, 9, "0", "", "", false), "01.bmp"},
        {"nine files, ninth", input("z.bmp", 8, 9, "0", "", "", false), "09.bmp"},
        {"eight files", input("a.jpg", 7, 8, "0", "", "", false), "8.jpg"},
        {"numbering, texts and drop", input("scan.bmp", 10, 12, "0", "p", "s", true), "p11s"},
        {"numbering keeps only the extension", input("LISEZMOI", 0, 3, "0", "", "", false), "1"},
        {"99 files: three digits", input("a.jpg", 98, 99, "0", "", "", false), "099.jpg"},
        {"beyond 256 entries", input("a.jpg", 299, 300, "0", "", "", false), "300.jpg"},
        {"position 1000 of 5000", input("a.jpg", 999, 5000, "0", "n", "", false), "n1000.jpg"},
        // Names are bytes: what is not UTF-8 stays as it is, the texts go in as UTF-8.
        {"invalid byte kept", input("a\xE9.jpg", 0, 1, "1", "é_", "", false), "\xC3\xA9_a\xE9.jpg"},
        {"invalid byte in the extension", input("a.j\xFFg", 0, 1, "1", "", "_b", false),
         "a_b.j\xFFg"},
        {"U+FFFD itself", input("a\xEF\xBF\xBD.jpg", 0, 1, "1", "x", "", false),
         "xa\xEF\xBF\xBD.jpg"},
        {"numbering an invalid name", input("\xE9t\xE9.bmp", 1, 3, "0", "", "", false), "2.bmp"},
        // Found by fuzzing: position + 1 and count + 1 overflowed at the top of the range.
        {"largest position and count",
         input("a.jpg", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), "0",
               "", "", false),
         "9223372036854775808.jpg"},
    };
    for (const NameCase& c : cases) {
        const auto name = newFileName(c.input);
        ASSERT_TRUE(name) << c.label;
        EXPECT_EQ(*name, QByteArray(c.expected)) << c.label;
    }
}

TEST(NewFileName, WidthComesFromCountPlusOne) {
    const std::pair<qint64, int> widths[] = {{0, 1},
                                             {1, 1},
                                             {8, 1},
                                             {9, 2},
                                             {98, 2},
                                             {99, 3},
                                             {256, 3},
                                             {998, 3},
                                             {999, 4},
                                             {99999, 6},
                                             {1'000'000'000'000, 13},
                                             {std::numeric_limits<qint64>::max(), 19}};
    for (const auto& [count, width] : widths)
        EXPECT_EQ(numberWidth(count), width) << count;
}

TEST(NewFileName, LongNamesKeepEveryCharacter) {
    // Past the 255 characters an 8-bit scan could reach: the last dot still wins.
    const QByteArray stem = QByteArray(300, 'a') + ".b";
    const auto name = newFileName(
        {stem + ".jpeg", 0, 1, QStringLiteral("1"), QStringLiteral("p"), QString(), false});
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "p" + stem + ".jpeg");
}

TEST(NewFileName, UnknownFunctionCodeGivesNothing) {
    for (const char* code : {"2", "", "01", " 1", "-1"})
        EXPECT_FALSE(newFileName(input("a.jpg", 0, 1, code, "x", "", false))) << code;
}

} // namespace
