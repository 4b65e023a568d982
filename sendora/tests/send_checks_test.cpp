// The send handler's checks: order, messages, blank trimming.
#include "sendora/rules/blanks.h"
#include "sendora/rules/send_checks.h"

#include <gtest/gtest.h>

namespace {

using vorlane::sendora::MailFields;

TEST(TrimBlanks, RemovesOnlySpacesAtBothEnds) {
    EXPECT_EQ(vorlane::sendora::trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(vorlane::sendora::trimBlanks(QStringLiteral("   ")), QString());
    EXPECT_EQ(vorlane::sendora::trimBlanks(QStringLiteral(" \tx\n ")), QStringLiteral("\tx\n"));
    EXPECT_EQ(vorlane::sendora::trimBlanks(QString::fromUtf16(u"\u00a0x")),
              QString::fromUtf16(u"\u00a0x"));
}

TEST(TrimFields, TrimsEveryField) {
    const MailFields t = vorlane::sendora::trimFields(
        {QStringLiteral(" s "), QStringLiteral(" r "), QStringLiteral(" u "),
         QStringLiteral("   Bonjour\nfin\n"), QStringLiteral("  ")});
    EXPECT_EQ(t.sender, QStringLiteral("s"));
    EXPECT_EQ(t.recipients, QStringLiteral("r"));
    EXPECT_EQ(t.subject, QStringLiteral("u"));
    EXPECT_EQ(t.body, QStringLiteral("Bonjour\nfin\n")); // leading blanks go, line break stays
    EXPECT_EQ(t.attachment, QString());
}

TEST(FirstFailingCheck, ReportsOnlyTheFirstFailureInOrder) {
    const QString ok = QStringLiteral("a@x.fr");
    const QString bad = QStringLiteral("a@x");
    const QString s = QStringLiteral("Sujet");
    const QString m = QStringLiteral("Message");
    struct Case {
        MailFields fields;
        std::optional<QString> expected;
        const char* why;
    };
    const Case cases[] = {
        {{}, vorlane::sendora::pasDeDestinataire, "everything empty"},
        {{bad, {}, {}, {}, {}},
         vorlane::sendora::pasDeDestinataire,
         "bad sender but no recipients"},
        {{{}, ok, {}, m, {}}, vorlane::sendora::pasDeSujet, "no subject"},
        {{{}, ok, s, {}, {}}, vorlane::sendora::pasDeMessage, "no message"},
        {{bad, bad, s, m, {}}, vorlane::sendora::emetteurIncorrect, "sender before recipients"},
        {{ok, bad, s, m, {}}, vorlane::sendora::destinataireIncorrect, "bad recipient"},
        {{ok, ok + ";" + bad, s, m, {}},
         vorlane::sendora::destinataireIncorrect,
         "bad second recipient"},
        {{{}, ok, s, m, {}}, std::nullopt, "empty sender is fine"},
        {{ok, ok + " ; b@y.fr;", s, m, QStringLiteral("/no/such/file")},
         std::nullopt,
         "the attachment is not looked at"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vorlane::sendora::firstFailingCheck(c.fields), c.expected) << c.why;
}

TEST(FirstFailingCheck, MessagesReadExactly) {
    EXPECT_EQ(vorlane::sendora::titreErreur, QStringLiteral("Erreur !"));
    EXPECT_EQ(vorlane::sendora::emetteurIncorrect,
              QString::fromUtf16(u"L'adresse email de l'exp\u00e9diteur est incorrecte !"));
    EXPECT_EQ(vorlane::sendora::echecEnvoi,
              QStringLiteral("Une erreur est survenue lors de l'envoit du message !"));
}

} // namespace
