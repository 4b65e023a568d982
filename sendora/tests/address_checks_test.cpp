// The address rules: one address, the blank search, the ";" list.
#include "sendora/rules/address_checks.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace vorlane::sendora;

struct Case {
    const char16_t* text;
    bool accepted;
    const char* why;
};

TEST(VerifieEmail, AcceptsAndRefusesByTheFourTests) {
    const Case cases[] = {
        {u"", true, "empty address (the sender may stay empty)"},
        {u"a@b.c", true, "shortest full shape"},
        {u"a@b.", true, "nothing needed after the period"},
        {u"jean.dupont@exemple.fr", true, "ordinary address"},
        {u"a-b_c.d.e@x.fr", true, "hyphen, underscore, several periods before the at sign"},
        {u"fran\u00e7ois@x.fr", true, "c with cedilla is not in the accented set"},
        {u"\u00e6\u00f8\u00fe@x.fr", true, "ae, o with stroke and thorn pass"},
        {u"a!\"$%@x.fr", true, "characters outside the forbidden set"},
        {u"a\t@x.fr", true, "a tab is not a blank"},
        {u"a@x.fr\n", true, "a line break is not a blank"},
        {u"a\u00a0b@x.fr", true, "no-break space is not a blank"},
        {u"@b.c", false, "begins with the at sign"},
        {u"a@.b.c", false, "period right after the at sign, another later"},
        {u"a.b@c", false, "period only before the at sign"},
        {u"ab", false, "no at sign"},
        {u"a@b@c.d", false, "two at signs"},
        {u"a@b.c@", false, "second at sign at the end"},
        {u"\u00c9ric@x.fr", false, "upper-case E acute is lower-cased, then refused"},
        {u"\u00e9ric@x.fr", false, "e acute"},
        {u"a b@x.fr", false, "blank inside"},
        {u" a@x.fr", false, "leading blank (the window trims before checking)"},
        {u"a,b@x.fr", false, "comma"},
        {u"a@x.fr;", false, "semicolon in a single address"},
        {u"a\u00a7@x.fr", false, "section sign"},
        {u"a<b>@x.fr", false, "angle brackets"},
        {u"a@x.fr, b@y.fr", false, "comma list: forbidden comma, blank, two at signs"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(VerifieEmail(text), c.accepted) << c.why << ": " << text.toStdString();
    }
}

TEST(VerifieEmail, RefusesTheAccentedRangesToTheirEdgesAndNothingBeside) {
    // The four refused ranges E0-E5, E8-F6, F9-FD and FF, at each edge, and
    // the letters just outside them, which pass.
    const struct {
        char16_t letter;
        bool accepted;
    } cases[] = {
        {u'\u00e0', false}, {u'\u00e5', false}, {u'\u00e6', true}, {u'\u00e7', true},
        {u'\u00e8', false}, {u'\u00f6', false}, {u'\u00f7', true}, {u'\u00f8', true},
        {u'\u00f9', false}, {u'\u00fd', false}, {u'\u00fe', true}, {u'\u00ff', false},
        {u'\u00df', true},
    };
    for (const auto& c : cases) {
        for (const QString& address : {QString(QChar(c.letter)) + QStringLiteral("@x.fr"),
                                       QStringLiteral("a@x.fr") + QChar(c.letter)}) {
            EXPECT_EQ(VerifieEmail(address), c.accepted)
                << "U+" << std::hex << int(c.letter) << " in " << address.toStdString();
        }
    }
}

TEST(VerifieEmail, RefusesEachForbiddenCharacter) {
    const QString forbidden = QString::fromUtf16(u",;#`'/*+:\\&<>~{}=)([]|?\u00a7");
    ASSERT_EQ(forbidden.size(), 24);
    for (const QChar c : forbidden)
        EXPECT_FALSE(VerifieEmail(QStringLiteral("ab") + c + QStringLiteral("@x.fr")))
            << int(c.unicode());
}

TEST(ChercheEspace, OnlyTheSpaceCharacterCounts) {
    EXPECT_TRUE(ChercheEspace(QStringLiteral("a b")));
    EXPECT_TRUE(ChercheEspace(QStringLiteral(" ")));
    EXPECT_FALSE(ChercheEspace(QString()));
    EXPECT_FALSE(ChercheEspace(QStringLiteral("a\tb\r\n")));
    EXPECT_FALSE(ChercheEspace(QString::fromUtf16(u"a\u00a0b")));
}

TEST(VerifieListeDestinataires, ChecksEachPieceBetweenSemicolons) {
    const Case cases[] = {
        {u"a@x.fr", true, "one address"},
        {u"a@x.fr ; b@y.fr", true, "blanks around the semicolon are trimmed"},
        {u"a@x.fr;b@y.fr;", true, "trailing semicolon"},
        {u"a@x.fr;;b@y.fr", true, "two semicolons in a row"},
        {u";a@x.fr", true, "leading semicolon"},
        {u";", true, "only a separator"},
        {u"a@x.fr;b@y", false, "second address refused"},
        {u"a@@x.fr;b@y.fr", false, "first address refused"},
        {u"a@x.fr;b@y.fr;c d@z.fr", false, "blank inside the last piece"},
        {u"a@x.fr,b@y.fr", false, "comma list is one address"},
        {u"\u00e9@x.fr", false, "single address with an accent"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(VerifieListeDestinataires(text), c.accepted)
            << c.why << ": " << text.toStdString();
    }
}

TEST(VerifieListeDestinataires, ALongListIsGoneThroughOnceFromStartToEnd) {
    // A full request file holds some 90 000 addresses, and the check runs on
    // the window's thread: it must take time in proportion to the list's
    // length. Cutting a copy of the rest of the list at each piece made it
    // take time in its square; cut without copying, each piece handed on is
    // a view into the list itself, beginning past the end of the one before.
    const auto listOf = [](qsizetype bytes) {
        QString list;
        for (int i = 0; list.size() < bytes; ++i)
            list += QStringLiteral("a%1@x.fr; ").arg(i);
        return list + QStringLiteral(" z@y.fr ");
    };
    for (const qsizetype bytes : {qsizetype{64}, qsizetype{256 * 1024}, qsizetype{1024 * 1024}}) {
        const QString list = listOf(bytes);
        const QStringList expected = list.split(QLatin1Char(';'));
        const QChar* const end = list.constData() + list.size();
        const QChar* reached = list.constData(); // the end of the piece before
        qsizetype pieces = 0;
        qsizetype outOfPlace = 0;
        const bool accepted = eachRecipientHolds(list, [&](QStringView piece) {
            if (piece.data() < reached || piece.data() + piece.size() > end)
                ++outOfPlace;
            else
                reached = piece.data() + piece.size();
            if (pieces < expected.size() && piece != expected[pieces].trimmed())
                ADD_FAILURE() << "piece " << pieces << ": " << piece.toString().toStdString();
            ++pieces;
            return true;
        });
        EXPECT_TRUE(accepted);
        EXPECT_EQ(pieces, expected.size()) << bytes;
        EXPECT_EQ(outOfPlace, 0)
            << "of " << pieces << " pieces, in a list of " << list.size()
            << " characters, were outside it or before the end of the piece before";
        EXPECT_TRUE(VerifieListeDestinataires(list)) << bytes;
        // The last piece still decides.
        EXPECT_FALSE(VerifieListeDestinataires(list + QStringLiteral(";z@y"))) << bytes;
    }
}

TEST(VerifieListeDestinataires, StopsAtTheFirstRefusedPiece) {
    QStringList seen;
    EXPECT_FALSE(eachRecipientHolds(u"a ; b;c", [&](QStringView piece) {
        seen << piece.toString();
        return piece != u"b";
    }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

} // namespace
