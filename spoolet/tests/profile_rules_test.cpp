// Key lists in the profile's buffer, GetNextKey, and the fields of a PrinterPorts value.
#include "spoolet/rules/profile_rules.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

const QChar NUL(u'\0');

TEST(KeyList, NamesInOrderWithEmptyAndDuplicateNames) {
    const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QString buffer = profileKeyNamesBuffer(names);
    EXPECT_EQ(buffer,
              QStringLiteral("A") + NUL + QStringLiteral("B") + NUL + QStringLiteral("C") + NUL);
    EXPECT_EQ(keyNamesFromBuffer(buffer), names);

    const QStringList odd{QStringLiteral("A"), QString(), QStringLiteral("A")};
    EXPECT_EQ(keyNamesFromBuffer(profileKeyNamesBuffer(odd)), odd);
    EXPECT_TRUE(keyNamesFromBuffer(profileKeyNamesBuffer({})).isEmpty());
}

TEST(KeyList, OverflowCutsTheLastNameAndTheLoopEnds) {
    // 1100 names of 7 characters + NUL need 8800 characters: more than 8102.
    QStringList names;
    for (int i = 0; i < 1100; ++i)
        names << QStringLiteral("Prn%1").arg(i, 4, 10, QChar(u'0'));
    const QString buffer = profileKeyNamesBuffer(names);
    EXPECT_EQ(buffer.size(), keyNamesBufferSize - 2);
    EXPECT_NE(buffer.back(), NUL) << "the last name is cut without its NUL";

    const QStringList listed = keyNamesFromBuffer(buffer);
    ASSERT_EQ(listed.size(), 1012) << "8100 characters hold 1012 whole names";
    EXPECT_EQ(listed.front(), names.front());
    EXPECT_EQ(listed.back(), names[1011]);

    // One name with its NUL and the list's closing NUL fill 8102 exactly;
    // one character more and the name is cut.
    const QStringList tight{QString(8101, u'x')};
    EXPECT_EQ(profileKeyNamesBuffer(tight), QString(8100, u'x'));
    EXPECT_TRUE(keyNamesFromBuffer(profileKeyNamesBuffer(tight)).isEmpty());
    const QStringList fits{QString(8100, u'x')};
    EXPECT_EQ(keyNamesFromBuffer(profileKeyNamesBuffer(fits)), fits);
}

TEST(GetNextKey, CutsOrLeavesTheText) {
    QString text = QStringLiteral("one") + NUL + QStringLiteral("two") + NUL;
    EXPECT_EQ(GetNextKey(text), QStringLiteral("one"));
    EXPECT_EQ(text, QStringLiteral("two") + NUL);
    EXPECT_EQ(GetNextKey(text), QStringLiteral("two"));
    EXPECT_EQ(text, QString());

    QString noNul = QStringLiteral("cut");
    EXPECT_EQ(GetNextKey(noNul), QString());
    EXPECT_EQ(noNul, QStringLiteral("cut"));

    QString leading = NUL + QStringLiteral("x");
    EXPECT_EQ(GetNextKey(leading), QString());
    EXPECT_EQ(leading, QStringLiteral("x"));
}

TEST(ParsePrinterPorts, FieldsFromTheValueBuffer) {
    struct Case {
        QString value, driver, port;
    };
    const std::vector<Case> cases{
        {QStringLiteral("winspool,LPT1:,15,45"), QStringLiteral("winspool"),
         QStringLiteral("LPT1:")},
        {QStringLiteral("cups,file:///dev/null,15,45"), QStringLiteral("cups"),
         QStringLiteral("file:///dev/null")},
        {QStringLiteral("winspool,LPT1:"), QStringLiteral("winspool"), QString()},
        {QStringLiteral("nocomma"), QString(), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral(",port,"), QString(), QStringLiteral("port")},
    };
    for (const auto& c : cases) {
        const PrinterPorts fields = ParsePrinterPorts(profileValueBuffer(c.value));
        EXPECT_EQ(fields.driver, c.driver) << c.value.toStdString();
        EXPECT_EQ(fields.port, c.port) << c.value.toStdString();
    }
}

TEST(ValueBuffer, ValueNulThenBlanks) {
    const QString buffer = profileValueBuffer(QStringLiteral("a,b"));
    EXPECT_EQ(buffer.size(), valueBufferSize);
    EXPECT_EQ(buffer.left(4), QStringLiteral("a,b") + NUL);
    EXPECT_EQ(buffer.mid(4), QString(valueBufferSize - 4, u' '));
    EXPECT_EQ(profileValueBuffer(QString(2000, u'v')).left(1024), QString(1023, u'v') + NUL);
    EXPECT_EQ(deviceValue(QStringLiteral("B"), QStringLiteral("driver"), QStringLiteral("port")),
              QStringLiteral("B,driver,port"));
}

} // namespace
} // namespace vorlane::spoolet
