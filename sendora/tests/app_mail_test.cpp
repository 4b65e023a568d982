// The send routine and the shaping of addresses and subject for the transport.
#include "sendora/fakes/recording_transport.h"
#include "sendora/platform/app_mail.h"
#include "sendora/rules/sendmail_settings.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using vorlane::sendora::OutgoingMail;
using vorlane::sendora::fakes::RecordingTransport;

TEST(TransportAddresses, CutsAtSemicolonsAndTrimsWhiteSpace) {
    const auto a =
        vorlane::sendora::transportAddresses(QStringLiteral(" a@x.fr ;\tb@y.fr\r\n;;c@z.fr;"));
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (QStringList{"a@x.fr", "b@y.fr", "c@z.fr"}));
}

TEST(TransportAddresses, RefusesNoAddressAndInnerControlCharacters) {
    EXPECT_FALSE(vorlane::sendora::transportAddresses(QStringLiteral(";; ;")));
    EXPECT_FALSE(vorlane::sendora::transportAddresses(QStringLiteral("a@x.fr\nBcc: e@vil.fr")));
    EXPECT_FALSE(vorlane::sendora::transportAddresses(QStringLiteral("a\tb@x.fr")));
    EXPECT_FALSE(vorlane::sendora::transportAddresses(QStringLiteral("a@x.fr;b\r@y.fr")));
}

TEST(SingleLineSubject, EachLineBreakBecomesOneBlank) {
    EXPECT_EQ(vorlane::sendora::singleLineSubject(QStringLiteral("a\r\nb\nc\rd")),
              QStringLiteral("a b c d"));
    EXPECT_EQ(vorlane::sendora::singleLineSubject(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
}

TEST(EnvoiMail, HandsTheShapedMessageToTheTransport) {
    RecordingTransport transport;
    EXPECT_TRUE(vorlane::sendora::EnvoiMail(
        transport, QStringLiteral("ignored@x.fr"), QStringLiteral("a@x.fr ; b@y.fr"),
        QStringLiteral("Ligne\nsuite"), QStringLiteral("Corps\n"),
        QStringLiteral("  /tmp/piece.pdf  ")));
    ASSERT_EQ(transport.sent.size(), 1u);
    const OutgoingMail& m = transport.sent[0];
    EXPECT_EQ(m.addresses, (QStringList{"a@x.fr", "b@y.fr"}));
    EXPECT_EQ(m.subject, QStringLiteral("Ligne suite"));
    EXPECT_EQ(m.body, QStringLiteral("Corps\n"));
    EXPECT_EQ(m.attachmentPath, QStringLiteral("/tmp/piece.pdf"));

    EXPECT_TRUE(vorlane::sendora::EnvoiMail(transport, {}, QStringLiteral("a@x.fr"),
                                            QStringLiteral("s"), QStringLiteral("b"),
                                            QStringLiteral("   ")));
    EXPECT_TRUE(transport.sent.back().attachmentPath.isEmpty());
}

TEST(EnvoiMail, EveryFailureIsFalse) {
    RecordingTransport transport;
    transport.answer = false;
    EXPECT_FALSE(vorlane::sendora::EnvoiMail(transport, {}, QStringLiteral("a@x.fr"),
                                             QStringLiteral("s"), QStringLiteral("b"), {}));
    transport.throws = true;
    EXPECT_FALSE(vorlane::sendora::EnvoiMail(transport, {}, QStringLiteral("a@x.fr"),
                                             QStringLiteral("s"), QStringLiteral("b"), {}));
    const auto handedOver = transport.sent.size();
    EXPECT_FALSE(vorlane::sendora::EnvoiMail(transport, {}, QStringLiteral("a\tb@x.fr"),
                                             QStringLiteral("s"), QStringLiteral("b"), {}));
    EXPECT_EQ(transport.sent.size(), handedOver) << "a refused address never reaches the transport";
}

TEST(SendmailSettings, ProgramAndLimitFromTheirEnvironmentTexts) {
    EXPECT_EQ(vorlane::sendora::sendmailProgram({}), QStringLiteral("/usr/sbin/sendmail"));
    EXPECT_EQ(vorlane::sendora::sendmailProgram(QStringLiteral("/opt/mta")),
              QStringLiteral("/opt/mta"));
    using std::chrono::seconds;
    EXPECT_EQ(vorlane::sendora::sendmailLimit({}), seconds(60));
    EXPECT_EQ(vorlane::sendora::sendmailLimit(QStringLiteral("5")), seconds(5));
    EXPECT_EQ(vorlane::sendora::sendmailLimit(QStringLiteral(" 2 ")), seconds(2));
    for (const char* bad : {"0", "-3", "abc", "1.5", "99999999999999999999"})
        EXPECT_EQ(vorlane::sendora::sendmailLimit(QString::fromLatin1(bad)), seconds(60)) << bad;
}

} // namespace
