// The mail window with the real Simple MAPI transport, through the system's
// mapi32.dll to the test mail client registered as the default one.
#include "common/fakes/manual_call_queue.h"
#include "common/fakes/recording_message_box.h"
#include "sendora/fakes/scripted_file_dialog.h"
#include "sendora/platform/windows/mapi_transport.h"
#include "sendora/platform/windows/tests/test_mail_client.h"
#include "sendora/rules/send_checks.h"
#include "sendora/ui/frm000.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// MAPI_E_TOO_MANY_RECIPIENTS: <windows.h> stays out, its MessageBox macro
// would rename the window's seam.
constexpr unsigned long tooManyRecipients = 10;

class MapiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(vorlane::sendora::testing::registerTestClient());
        window = std::make_unique<vorlane::sendora::Frm000>(
            box, dialog, transport, calls,
            vorlane::Places(QFile::encodeName(root.path()), QFile::encodeName(root.path())));
    }
    QLineEdit* line(const char* name) {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPlainTextEdit* message() { return window->findChild<QPlainTextEdit*>("sMessage"); }
    void fill(const QString& attachment) {
        line("sDestinataires")->setText(QStringLiteral(" a@x.fr;b@y.fr "));
        line("sSujet")->setText(QString::fromUtf16(u"Facture d'ao\u00fbt"));
        message()->setPlainText(QString::fromUtf16(u"Ci-joint la facture.\n\u00c0 bient\u00f4t"));
        line("sPiece")->setText(attachment);
    }
    void send() { QTest::mouseClick(window->findChild<QPushButton*>("Cmd_Send"), Qt::LeftButton); }
    QString attachment() {
        const QString path =
            root.filePath(QString::fromUtf16(u"facture n\u00b0 8 \u00e9t\u00e9.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n\0\xff", 12);
        return QDir::toNativeSeparators(path);
    }

    QTemporaryDir root;
    vorlane::sendora::testing::TestClientRecord record{root.filePath(QStringLiteral("record"))};
    vorlane::fakes::RecordingMessageBox box;
    vorlane::sendora::fakes::ScriptedFileDialog dialog;
    vorlane::sendora::MapiTransport transport{{}, 20s};
    vorlane::fakes::ManualCallQueue calls;
    std::unique_ptr<vorlane::sendora::Frm000> window;
};

TEST_F(MapiWindowTest, ASendReachesTheClientAndShowsNothing) {
    const QString path = attachment();
    fill(path);
    send();
    EXPECT_TRUE(box.calls.empty());
    const auto sent = record.calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("recipient-address", 0), "SMTP:a@x.fr");
    EXPECT_EQ(sent[0].value("recipient-address", 1), "SMTP:b@y.fr");
    EXPECT_EQ(sent[0].value("subject"), QString::fromUtf16(u"Facture d'ao\u00fbt").toUtf8());
    EXPECT_EQ(sent[0].value("body"),
              QString::fromUtf16(u"Ci-joint la facture.\r\n\u00c0 bient\u00f4t").toUtf8());
    EXPECT_EQ(sent[0].value("attachment-path"), path.toUtf8());
    EXPECT_EQ(sent[0].value("attachment-bytes"), QByteArray("%PDF-1.4\n\0\xff", 12));
    EXPECT_EQ(line("sPiece")->text(), path) << "the fields stay as typed";
}

TEST_F(MapiWindowTest, AClientThatRefusesGivesTheFailureBoxWithItsCauseAndKeepsTheFields) {
    record.answer(tooManyRecipients);
    const QString path = attachment();
    fill(path);
    send();
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].title, vorlane::sendora::titreErreur);
    EXPECT_EQ(box.calls[0].icon, vorlane::MessageBox::Icon::Stop);
    EXPECT_EQ(box.calls[0].text,
              vorlane::sendora::echecEnvoi + QStringLiteral("\nLa messagerie refuse autant de "
                                                            "destinataires."));
    EXPECT_EQ(record.calls().size(), 1u);
    EXPECT_EQ(line("sDestinataires")->text(), QStringLiteral(" a@x.fr;b@y.fr "));
    EXPECT_EQ(line("sSujet")->text(), QString::fromUtf16(u"Facture d'ao\u00fbt"));
    EXPECT_EQ(message()->toPlainText(),
              QString::fromUtf16(u"Ci-joint la facture.\n\u00c0 bient\u00f4t"));
    EXPECT_EQ(line("sPiece")->text(), path);
}

} // namespace
