// The Simple MAPI transport against the project's test mail client: through
// the system's mapi32.dll with the client registered as the default one, and
// against each build of the client loaded directly.
#include "sendora/platform/windows/mapi_transport.h"
#include "sendora/platform/windows/simple_mapi.h"
#include "sendora/platform/windows/tests/test_mail_client.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using vorlane::sendora::MapiTransport;
using vorlane::sendora::OutgoingMail;
using vorlane::sendora::SendFailure;
using vorlane::sendora::testing::testClientLibrary;
using vorlane::sendora::testing::TestClientRecord;

// The text in the ANSI code page, as the older calls carry it.
QByteArray ansi(const QString& text) {
    const std::wstring wide = text.toStdWString();
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

class MapiTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(vorlane::sendora::testing::registerTestClient());
    }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QDir::toNativeSeparators(file.fileName());
    }
    // Bytes of every value, a NUL and CR LF among them, over several reads' worth.
    static QByteArray pdfBytes() {
        QByteArray bytes("%PDF-1.4\r\n");
        for (int i = 0; bytes.size() < 300 * 1024; ++i)
            bytes.append(char(i * 7 + i / 256));
        return bytes;
    }

    QTemporaryDir dir;
    TestClientRecord record{dir.filePath(QStringLiteral("record"))};
    MapiTransport system{{}, 20s};
};

const QString zoe = QString::fromUtf16(u"zo\u00e9.dupr\u00e9@exemple.fr");
const QString subject = QString::fromUtf16(u"Relev\u00e9 d'ao\u00fbt \u2014 \u00e0 r\u00e9gler");
const QString body = QString::fromUtf16(u"Bonjour Zo\u00e9,\n\nci-joint le relev\u00e9 : 12 \u20ac."
                                        u"\r\nBien \u00e0 vous\n");
const QByteArray bodyCrlf = QString::fromUtf16(u"Bonjour Zo\u00e9,\r\n\r\nci-joint le relev"
                                               u"\u00e9 : 12 \u20ac.\r\nBien \u00e0 vous\r\n")
                                .toUtf8();

TEST_F(MapiTransportTest, TheSystemLibraryHandsTheWholeMessageToTheDefaultClient) {
    const QString name = QString::fromUtf16(u"Relev\u00e9 ao\u00fbt \u20ac \u03a9.pdf");
    const QString path = write(name, pdfBytes());
    ASSERT_TRUE(system.send(OutgoingMail{
        {zoe, QStringLiteral("b@y.fr")}, subject, body, QDir::fromNativeSeparators(path)}));

    // Only the test client writes records: Wine's own mapi32 answers success
    // without one, so that answer alone passes nothing here.
    const auto calls = record.calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.value("call"), "MAPISendMailW");
    EXPECT_EQ(call.value("session"), "0");
    EXPECT_EQ(call.value("flags"), QByteArray::number(MAPI_LOGON_UI)) << "no dialog, logon allowed";
    EXPECT_EQ(call.value("subject"), subject.toUtf8());
    EXPECT_EQ(call.value("body"), bodyCrlf);
    ASSERT_EQ(call.count("recipient-name"), 2);
    EXPECT_EQ(call.value("recipient-class", 0), QByteArray::number(MAPI_TO));
    EXPECT_EQ(call.value("recipient-name", 0), zoe.toUtf8());
    EXPECT_EQ(call.value("recipient-address", 0), "SMTP:" + zoe.toUtf8());
    EXPECT_EQ(call.value("recipient-name", 1), "b@y.fr");
    EXPECT_EQ(call.value("recipient-address", 1), "SMTP:b@y.fr");
    EXPECT_EQ(call.value("attachment-path"), path.toUtf8());
    EXPECT_EQ(call.value("attachment-name"), name.toUtf8());
    EXPECT_EQ(call.value("attachment-bytes"), pdfBytes());
}

TEST_F(MapiTransportTest, AMessageWithoutAttachmentCarriesNoFile) {
    ASSERT_TRUE(system.send(OutgoingMail{{QStringLiteral("a@x.fr")}, subject, body, {}}));
    const auto calls = record.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value("subject"), subject.toUtf8());
    EXPECT_EQ(calls[0].count("recipient-name"), 1);
    EXPECT_EQ(calls[0].count("attachment-path"), 0);
    EXPECT_EQ(calls[0].count("attachment-bytes"), 0);
}

TEST_F(MapiTransportTest, EachRefusalOfTheClientNamesItsCause) {
    const struct {
        unsigned long code;
        SendFailure failure;
    } cases[] = {
        {MAPI_USER_ABORT, SendFailure::UserAborted},
        {MAPI_E_FAILURE, SendFailure::MailClientFailed},
        {MAPI_E_LOGON_FAILURE, SendFailure::LogonFailed},
        {MAPI_E_TOO_MANY_RECIPIENTS, SendFailure::TooManyRecipients},
        {MAPI_E_UNKNOWN_RECIPIENT, SendFailure::RecipientRefused},
        {MAPI_E_ATTACHMENT_NOT_FOUND, SendFailure::AttachmentMissing},
        {MAPI_E_ATTACHMENT_OPEN_FAILURE, SendFailure::AttachmentUnreadable},
        {MAPI_E_ATTACHMENT_TOO_LARGE, SendFailure::AttachmentTooLarge},
        {MAPI_E_NETWORK_FAILURE, SendFailure::NetworkFailed},
        {MAPI_E_NOT_SUPPORTED, SendFailure::NoMailClient},
        {MAPI_E_DISK_FULL, SendFailure::MailClientOutOfSpace},
        {1000, SendFailure::MailClientFailed},
    };
    for (const auto& c : cases) {
        record.answer(c.code);
        EXPECT_FALSE(system.send(OutgoingMail{{QStringLiteral("a@x.fr")}, subject, body, {}}))
            << c.code;
        EXPECT_EQ(system.lastFailure(), c.failure) << c.code;
    }
    EXPECT_EQ(record.calls().size(), std::size(cases)) << "each refusal came from the client";
}

TEST_F(MapiTransportTest, OnlyTheAnsiCallsGoThroughASessionOfTheDefaultAccount) {
    MapiTransport ansiOnly{testClientLibrary("ansi").toStdWString(), 20s};
    const QString latin = QString::fromUtf16(u"Relev\u00e9 d'ao\u00fbt");
    // A name outside the code page goes by its short name, the file unchanged.
    const QString path =
        write(QString::fromUtf16(u"\u03a9\u03bc\u03ad\u03b3\u03b1 relev\u00e9.pdf"), pdfBytes());
    ASSERT_TRUE(ansiOnly.send(OutgoingMail{{QStringLiteral("a@x.fr")},
                                           latin,
                                           QStringLiteral("Ligne 1\nLigne 2"),
                                           QDir::fromNativeSeparators(path)}));
    const auto calls = record.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].value("call"), "MAPILogon");
    EXPECT_EQ(calls[0].value("profile"), "<null>");
    EXPECT_EQ(calls[0].value("password"), "<null>");
    EXPECT_EQ(calls[1].value("call"), "MAPISendMail");
    EXPECT_EQ(calls[1].value("session"), QByteArray::number(0x5e55));
    EXPECT_EQ(calls[1].value("subject"), ansi(latin));
    EXPECT_EQ(calls[1].value("body"), "Ligne 1\r\nLigne 2");
    EXPECT_EQ(calls[1].value("recipient-address"), "SMTP:a@x.fr");
    EXPECT_NE(calls[1].value("attachment-path"), "<absent>");
    EXPECT_EQ(calls[1].value("attachment-bytes"), pdfBytes());
    EXPECT_EQ(calls[2].value("call"), "MAPILogoff");
    EXPECT_EQ(calls[2].value("session"), QByteArray::number(0x5e55));

    // A text the code page cannot hold is refused, never sent with '?' in it.
    EXPECT_FALSE(ansiOnly.send(OutgoingMail{
        {QStringLiteral("a@x.fr")}, QString::fromUtf16(u"\u03a9\u4e2d"), QStringLiteral("m"), {}}));
    EXPECT_EQ(ansiOnly.lastFailure(), SendFailure::TextNotRepresentable);
    EXPECT_EQ(record.calls().size(), 3u);
}

TEST_F(MapiTransportTest, AMissingLibraryOrSendCallIsNamed) {
    MapiTransport missing{dir.filePath(QStringLiteral("absent\\mapi32.dll")).toStdWString(), 20s};
    EXPECT_FALSE(missing.send(OutgoingMail{{QStringLiteral("a@x.fr")}, subject, body, {}}));
    EXPECT_EQ(missing.lastFailure(), SendFailure::MailSystemMissing);

    MapiTransport noSend{testClientLibrary("nosend").toStdWString(), 20s};
    EXPECT_FALSE(noSend.send(OutgoingMail{{QStringLiteral("a@x.fr")}, subject, body, {}}));
    EXPECT_EQ(noSend.lastFailure(), SendFailure::MailSystemIncomplete);
    EXPECT_TRUE(record.calls().empty());
}

TEST_F(MapiTransportTest, AnAttachmentTheClientCouldNotReadFailsBeforeTheClientIsCalled) {
    QDir(dir.path()).mkdir(QStringLiteral("dossier"));
    const struct {
        QString path;
        SendFailure failure;
    } cases[] = {
        {dir.filePath(QString::fromUtf16(u"absent \u00e9.pdf")), SendFailure::AttachmentMissing},
        {dir.filePath(QStringLiteral("dossier")), SendFailure::AttachmentIsFolder},
        {QStringLiteral("NUL"), SendFailure::AttachmentNotAFile},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(system.send(OutgoingMail{{QStringLiteral("a@x.fr")}, subject, body, c.path}))
            << c.path.toStdString();
        EXPECT_EQ(system.lastFailure(), c.failure) << c.path.toStdString();
    }
    EXPECT_TRUE(record.calls().empty());
}

TEST_F(MapiTransportTest, AClientThatDoesNotAnswerInTimeFailsTheSend) {
    // The client takes the message, then answers success only after far
    // longer than the limit: a send that waited for that answer would succeed.
    record.waitMs(5000);
    MapiTransport hasty{testClientLibrary("full").toStdWString(), 300ms};
    EXPECT_FALSE(hasty.send(OutgoingMail{{QStringLiteral("a@x.fr")}, subject, body, {}}))
        << "the send gave up at its limit, not at the answer";
    EXPECT_EQ(hasty.lastFailure(), SendFailure::MailClientTimedOut);
    EXPECT_EQ(record.calls().size(), 1u) << "the client was asked, and its answer not awaited";
}

} // namespace
