// Shown names: UTF-8 as it is, other bytes escaped, never two names alike.
#include "pictarn/rules/file_name.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vorlane::pictarn;

namespace {

TEST(ShownName, Utf8AsItIsOtherBytesEscaped) {
    const std::pair<QByteArray, QString> cases[] = {
        {"photo.jpg", QStringLiteral("photo.jpg")},
        {"\xC3\xA9t\xC3\xA9.jpg", QStringLiteral("été.jpg")},
        {"a\xEF\xBF\xBD.jpg", QStringLiteral("a\uFFFD.jpg")}, // U+FFFD is a character too
        {"a\xE9.jpg", QStringLiteral("a\\xE9.jpg")},
        {"\xFF\xFE", QStringLiteral("\\xFF\\xFE")},
        {"\xC3", QStringLiteral("\\xC3")},                   // cut short
        {"\xC0\xAF", QStringLiteral("\\xC0\\xAF")},          // overlong "/"
        {"\xED\xA0\x80", QStringLiteral("\\xED\\xA0\\x80")}, // a surrogate
        {"\xF0\x9F\x93\xB7", QStringLiteral("\U0001F4F7")},
        {"a\\b", QStringLiteral("a\\b")},
        {"a\\", QStringLiteral("a\\")},
    };
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(shownName(bytes), shown) << bytes.toHex().toStdString();
}

TEST(ShownName, TwoNamesAreNeverShownAlike) {
    // Each set holds names that a careless reading would show alike.
    const QByteArrayList names = {
        "a\xE9.jpg",   "a\xEF\xBF\xBD.jpg",
        "a\\xE9.jpg",  "a\\\\xE9.jpg",
        "a\\\xE9.jpg", "a\xC3\xA9.jpg",
        "a\\x",        "a\\\\x",
        "a\\\\",       "a\\",
        "a\\\\\\",     "\xE9",
        "\\xE9",       "\\\\xE9",
        "\\\xE9",
    };
    QSet<QString> seen;
    for (const QByteArray& name : names) {
        const QString shown = shownName(name);
        EXPECT_FALSE(seen.contains(shown))
            << name.toHex().toStdString() << " " << shown.toStdString();
        seen.insert(shown);
    }
}

} // namespace
