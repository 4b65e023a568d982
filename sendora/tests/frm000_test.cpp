// The mail window offscreen: start-up, the send handler's messages, browse, new.
#include "common/fakes/manual_call_queue.h"
#include "common/fakes/recording_message_box.h"
#include "common/twips.h"
#include "sendora/fakes/recording_transport.h"
#include "sendora/fakes/scripted_file_dialog.h"
#include "sendora/rules/send_checks.h"
#include "sendora/ui/frm000.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using vorlane::fakes::ManualCallQueue;
using vorlane::fakes::RecordingMessageBox;
using vorlane::sendora::fakes::RecordingTransport;
using vorlane::sendora::fakes::ScriptedFileDialog;

class Frm000Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("vorlane")));
    }

    void writeRequest(const QByteArray& bytes) {
        QFile file(root.path() + QStringLiteral("/vorlane/Email.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    vorlane::Places places() const {
        return vorlane::Places(QFile::encodeName(root.path()), QFile::encodeName(programs.path()));
    }
    vorlane::sendora::Frm000& open() {
        window =
            std::make_unique<vorlane::sendora::Frm000>(box, dialog, transport, calls, places());
        return *window;
    }
    template <typename T> T* control(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* line(const char* name) { return control<QLineEdit>(name); }
    QPlainTextEdit* message() { return control<QPlainTextEdit>("sMessage"); }
    void fill(const QString& sender, const QString& recipients, const QString& subject,
              const QString& body, const QString& attachment = {}) {
        line("sEmetteur")->setText(sender);
        line("sDestinataires")->setText(recipients);
        line("sSujet")->setText(subject);
        message()->setPlainText(body);
        line("sPiece")->setText(attachment);
    }
    // Presses "&Envoyer"; the hand-over, if one starts, runs at once.
    void send() { QTest::mouseClick(control<QPushButton>("Cmd_Send"), Qt::LeftButton); }
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& call : box.calls) {
            EXPECT_EQ(call.title, vorlane::sendora::titreErreur);
            EXPECT_EQ(call.icon, vorlane::MessageBox::Icon::Stop);
            EXPECT_EQ(call.buttons, vorlane::MessageBox::Buttons::Ok);
            texts << call.text;
        }
        return texts;
    }

    QTemporaryDir root;
    QTemporaryDir programs; // stands for the folder of the program
    RecordingMessageBox box;
    ScriptedFileDialog dialog;
    RecordingTransport transport;
    ManualCallQueue calls; // runs each hand-over at once unless a test holds it
    std::unique_ptr<vorlane::sendora::Frm000> window;
};

TEST_F(Frm000Test, StartUpPutsTheWholeRequestFileIntoTheRecipients) {
    const QByteArray cases[] = {"a@x.fr;b@y.fr", "a@x.fr\r\n", "a@x.fr\nb@y.fr\n\t ", ""};
    for (const QByteArray& bytes : cases) {
        writeRequest(bytes);
        vorlane::sendora::Frm000& w = open();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Envoi d'Emails via Outlook express !"));
        EXPECT_EQ(w.TexteEmail(), QString::fromUtf8(bytes));
        EXPECT_EQ(line("sDestinataires")->text(), QString::fromUtf8(bytes));
        for (const char* empty : {"sEmetteur", "sSujet", "sPiece"})
            EXPECT_EQ(line(empty)->text(), QString()) << empty;
        EXPECT_EQ(message()->toPlainText(), QString());
    }
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(Frm000Test, StartUpWithoutRequestFileOpensEmptyAndSilent) {
    vorlane::sendora::Frm000& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Envoi d'Emails via Outlook express !"));
    EXPECT_EQ(w.TexteEmail(), QString());
    for (const char* empty : {"sEmetteur", "sDestinataires", "sSujet", "sPiece"})
        EXPECT_EQ(line(empty)->text(), QString()) << empty;
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(Frm000Test, ControlsSitAtTheirTwipsWithTheirCaptions) {
    vorlane::sendora::Frm000& w = open();
    EXPECT_EQ(w.size(), vorlane::twipsSize(10176, 8244));
    struct Place {
        const char* name;
        QRect twips;
    };
    const Place places[] = {
        {"sEmetteur", vorlane::twipsRect(270, 1050, 3735, 315)},
        {"sDestinataires", vorlane::twipsRect(270, 3450, 6255, 315)},
        {"sSujet", vorlane::twipsRect(270, 4470, 6285, 315)},
        {"sMessage", vorlane::twipsRect(270, 5160, 9705, 2355)},
        {"Cmd_Send", vorlane::twipsRect(8550, 7680, 1455, 375)},
        {"Cmd_Nouveau", vorlane::twipsRect(7020, 7680, 1455, 375)},
        {"Picture1", vorlane::twipsRect(4830, 1080, 5235, 1455)},
        {"Image1", vorlane::twipsRect(180, 96, 192, 192)},
    };
    for (const auto& p : places)
        EXPECT_EQ(control<QWidget>(p.name)->geometry(), p.twips) << p.name;
    EXPECT_EQ(control<QLabel>("Label1")->pos(), vorlane::twipsPoint(660, 336));
    EXPECT_EQ(control<QLabel>("Label4")->text(),
              QString::fromUtf16(u"S\u00e9parer les destinataires par un point virgule !"));
    EXPECT_EQ(control<QLabel>("Label11")->text(), QString::fromUtf16(u"Pi\u00e8ce jointe:"));
    EXPECT_EQ(control<QPushButton>("Cmd_parcourir")->parentWidget(), control<QWidget>("Picture1"));
    EXPECT_EQ(control<QLineEdit>("sPiece")->parentWidget(), control<QWidget>("Picture1"));

    for (const char* name : {"Cmd_Send", "Cmd_Nouveau", "Cmd_parcourir"}) {
        EXPECT_FALSE(control<QPushButton>(name)->isDefault()) << name;
        EXPECT_FALSE(control<QPushButton>(name)->autoDefault()) << name;
    }
    EXPECT_EQ(control<QPushButton>("Cmd_Send")->text(), QStringLiteral("&Envoyer"));
    EXPECT_EQ(control<QPushButton>("Cmd_Send")->shortcut(), QKeySequence(QStringLiteral("Alt+E")));
    EXPECT_EQ(control<QPushButton>("Cmd_Nouveau")->shortcut(),
              QKeySequence(QStringLiteral("Alt+N")));
}

TEST_F(Frm000Test, EveryControlHasTheNameAndRoleAScreenReaderSays) {
    open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString noDescription;
    const struct {
        const char* control;
        QString name;
        QAccessible::Role role;
        const char* caption; // the label that names it, or nullptr
        QString description;
    } cases[] = {
        {"sEmetteur", QStringLiteral("Emetteur:"), QAccessible::EditableText, "Label2",
         QString::fromUtf16(u"Il n'est pas obligatoire de pr\u00e9ciser l'emetteur. Le message "
                            u"est envoy\u00e9 avec le compte par d\u00e9faut de la messagerie "
                            u"(Ici: Outlook Express par d\u00e9faut)")},
        {"sDestinataires", QStringLiteral("Destinataires:"), QAccessible::EditableText, "Label3",
         QString::fromUtf16(u"S\u00e9parer les destinataires par un point virgule !")},
        {"sSujet", QStringLiteral("Sujet:"), QAccessible::EditableText, "Label5", noDescription},
        {"sMessage", QStringLiteral("Message:"), QAccessible::EditableText, "Label6",
         noDescription},
        {"sPiece", QString::fromUtf16(u"Pi\u00e8ce jointe:"), QAccessible::EditableText, "Label11",
         QString::fromUtf16(u"L'envoi utilise la messagerie OUTLOOK Express de Windows \u00e0 "
                            u"condition qu'il soit s\u00e9lectionn\u00e9 dans les "
                            u"pr\u00e9f\u00e9rences Internet.")},
        {"Cmd_Send", QStringLiteral("Envoyer"), QAccessible::Button, nullptr, noDescription},
        {"Cmd_Nouveau", QStringLiteral("Nouveau"), QAccessible::Button, nullptr, noDescription},
        {"Cmd_parcourir", QStringLiteral("Parcourir"), QAccessible::Button, nullptr, noDescription},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* item =
            QAccessible::queryAccessibleInterface(control<QWidget>(c.control));
        ASSERT_NE(item, nullptr) << c.control;
        EXPECT_EQ(item->text(QAccessible::Name), c.name) << c.control;
        EXPECT_EQ(item->role(), c.role) << c.control;
        EXPECT_EQ(item->text(QAccessible::Description), c.description) << c.control;
        if (!c.caption)
            continue;
        auto* caption = control<QLabel>(c.caption);
        EXPECT_EQ(caption->buddy(), control<QWidget>(c.control)) << c.control;
        // The caption says which field it labels.
        bool labelled = false;
        QAccessibleInterface* captionItem = QAccessible::queryAccessibleInterface(caption);
        for (const auto& [other, relation] : captionItem->relations(QAccessible::Labelled))
            labelled = labelled || other->object() == control<QWidget>(c.control);
        EXPECT_TRUE(labelled) << c.control << " is not labelled by " << c.caption;
    }
}

TEST_F(Frm000Test, TabGoesThroughTheFieldsInOrder) {
    vorlane::sendora::Frm000& w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const char* order[] = {"sEmetteur",   "sDestinataires", "sSujet",        "sMessage", "Cmd_Send",
                           "Cmd_Nouveau", "sPiece",         "Cmd_parcourir", "sEmetteur"};
    QWidget* current = control<QWidget>(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        current = current->nextInFocusChain();
        while (!(current->focusPolicy() & Qt::TabFocus))
            current = current->nextInFocusChain();
        EXPECT_EQ(current->objectName(), QString::fromLatin1(order[i])) << "after " << order[i - 1];
    }
    // A tab typed in the message moves on rather than inserting itself.
    message()->setFocus();
    QTest::keyClick(message(), Qt::Key_Tab);
    EXPECT_EQ(message()->toPlainText(), QString());
}

TEST_F(Frm000Test, EachCheckShowsItsOwnMessageAndNothingGoesOut) {
    const QString ok = QStringLiteral("a@x.fr");
    struct Case {
        QString sender, recipients, subject, body;
        QString expected;
    };
    const Case cases[] = {
        {{}, {}, {}, {}, vorlane::sendora::pasDeDestinataire},
        {{},
         QStringLiteral("   "),
         QStringLiteral("s"),
         QStringLiteral("m"),
         vorlane::sendora::pasDeDestinataire},
        {{}, ok, QStringLiteral("   "), QStringLiteral("m"), vorlane::sendora::pasDeSujet},
        {{}, ok, QStringLiteral("s"), QStringLiteral("  "), vorlane::sendora::pasDeMessage},
        {QStringLiteral("bad"), QStringLiteral("bad"), QStringLiteral("s"), QStringLiteral("m"),
         vorlane::sendora::emetteurIncorrect},
        {ok, ok + QStringLiteral(";b@y"), QStringLiteral("s"), QStringLiteral("m"),
         vorlane::sendora::destinataireIncorrect},
    };
    open();
    for (const auto& c : cases) {
        box.calls.clear();
        fill(c.sender, c.recipients, c.subject, c.body);
        send();
        EXPECT_EQ(shownTexts(), QStringList{c.expected});
    }
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(Frm000Test, SuccessfulSendShowsNothingAndKeepsTheFields) {
    open();
    fill({}, QStringLiteral("  a@x.fr ; b@y.fr  "), QStringLiteral("  Objet  "),
         QStringLiteral("   Bonjour\nLigne 2\n"), QStringLiteral("  /tmp/piece.txt "));
    send();
    EXPECT_TRUE(box.calls.empty());
    ASSERT_EQ(transport.sent.size(), 1u);
    const auto& mail = transport.sent[0];
    EXPECT_EQ(mail.addresses, (QStringList{"a@x.fr", "b@y.fr"}));
    EXPECT_EQ(mail.subject, QStringLiteral("Objet"));
    EXPECT_EQ(mail.body, QStringLiteral("Bonjour\nLigne 2\n"));
    EXPECT_EQ(mail.attachmentPath, QStringLiteral("/tmp/piece.txt"));
    EXPECT_EQ(line("sDestinataires")->text(), QStringLiteral("  a@x.fr ; b@y.fr  "));
    EXPECT_EQ(line("sSujet")->text(), QStringLiteral("  Objet  "));
    EXPECT_EQ(message()->toPlainText(), QStringLiteral("   Bonjour\nLigne 2\n"));

    // Pressing again sends the same message again.
    send();
    EXPECT_EQ(transport.sent.size(), 2u);
}

TEST_F(Frm000Test, TransportFailureShowsTheMailSystemMessageAndKeepsEveryField) {
    transport.answer = false;
    open();
    const QString typed[] = {QStringLiteral(" moi@x.fr "), QStringLiteral(" a@x.fr ; b@y.fr "),
                             QStringLiteral("  Objet "), QStringLiteral("Ligne 1\nLigne 2\n "),
                             QStringLiteral(" /no/such/file ")};
    fill(typed[0], typed[1], typed[2], typed[3], typed[4]);
    send();
    EXPECT_EQ(shownTexts(), QStringList{vorlane::sendora::echecEnvoi});
    EXPECT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(line("sEmetteur")->text(), typed[0]);
    EXPECT_EQ(line("sDestinataires")->text(), typed[1]);
    EXPECT_EQ(line("sSujet")->text(), typed[2]);
    EXPECT_EQ(message()->toPlainText(), typed[3]);
    EXPECT_EQ(line("sPiece")->text(), typed[4]);
}

TEST_F(Frm000Test, TheCauseOfAFailureIsNamedOnASecondLine) {
    using vorlane::sendora::MailServiceState;
    using vorlane::sendora::SendFailure;
    const QString piece = QString::fromUtf16(u"/home/u/Relev\u00e9.pdf");
    const QString in = QString::fromUtf16(u"La pi\u00e8ce jointe \u00ab ") + piece +
                       QString::fromUtf16(u" \u00bb ");
    const struct {
        MailServiceState service;
        SendFailure failure;
        QString secondLine; // empty: the text alone
    } cases[] = {
        {MailServiceState::Present, SendFailure::Unexplained, {}},
        {MailServiceState::Missing, SendFailure::Unexplained,
         QString::fromUtf16(u"Aucun programme d'envoi de courrier (sendmail) n'est "
                            u"install\u00e9.")},
        {MailServiceState::NotExecutable, SendFailure::AttachmentMissing,
         QString::fromUtf16(u"Le programme d'envoi de courrier (sendmail) ne peut pas "
                            u"\u00eatre lanc\u00e9.")},
        {MailServiceState::Present, SendFailure::AttachmentMissing,
         in + QStringLiteral("est introuvable.")},
        {MailServiceState::Present, SendFailure::AttachmentIsFolder,
         in + QStringLiteral("est un dossier, pas un fichier.")},
        {MailServiceState::Present, SendFailure::AttachmentNotAFile,
         in + QString::fromUtf16(u"n'est pas un fichier ordinaire (p\u00e9riph\u00e9rique, "
                                 u"tube ou socket).")},
        {MailServiceState::Present, SendFailure::AttachmentUnreadable,
         in + QString::fromUtf16(u"ne peut pas \u00eatre lue.")},
        {MailServiceState::Present, SendFailure::AttachmentChanged,
         in + QString::fromUtf16(u"a chang\u00e9 de taille pendant l'envoi : rien n'a "
                                 u"\u00e9t\u00e9 envoy\u00e9.")},
        {MailServiceState::Present, SendFailure::MailModuleMissing,
         QString::fromUtf16(u"Le module d'envoi de sendora (sendora-mail.so) ne peut pas "
                            u"\u00eatre charg\u00e9 : r\u00e9installez le programme.")},
        {MailServiceState::Present, SendFailure::SubjectHoldsNul,
         QString::fromUtf16(u"Le sujet contient un caract\u00e8re nul, qu'un message ne peut "
                            u"pas porter : retirez-le.")},
        {MailServiceState::Present, SendFailure::MailSystemMissing,
         QString::fromUtf16(u"La messagerie de Windows (mapi32.dll) est introuvable : aucun "
                            u"programme de courrier n'est install\u00e9.")},
        {MailServiceState::Present, SendFailure::MailSystemIncomplete,
         QString::fromUtf16(u"La messagerie de Windows (mapi32.dll) ne fournit pas l'envoi de "
                            u"messages (MAPISendMail).")},
        {MailServiceState::Present, SendFailure::MailClientTimedOut,
         QString::fromUtf16(u"La messagerie n'a pas r\u00e9pondu \u00e0 temps : v\u00e9rifiez "
                            u"dans ses messages envoy\u00e9s avant d'envoyer \u00e0 nouveau.")},
        {MailServiceState::Present, SendFailure::UserAborted,
         QString::fromUtf16(u"L'envoi a \u00e9t\u00e9 annul\u00e9 dans la messagerie.")},
        {MailServiceState::Present, SendFailure::AttachmentTooLarge,
         in + QStringLiteral("est trop grande pour la messagerie.")},
        {MailServiceState::Present, SendFailure::AttachmentNameNotRepresentable,
         QString::fromUtf16(u"Le nom de la pi\u00e8ce jointe \u00ab ") + piece +
             QString::fromUtf16(u" \u00bb contient des caract\u00e8res que la messagerie ne "
                                u"prend pas : renommez le fichier.")},
    };
    transport.answer = false;
    open();
    fill({}, QStringLiteral("a@x.fr"), QStringLiteral("s"), QStringLiteral("m"),
         QStringLiteral("  ") + piece + QStringLiteral(" "));
    for (const auto& c : cases) {
        box.calls.clear();
        transport.service = c.service;
        transport.failure = c.failure;
        send();
        const QString expected = c.secondLine.isEmpty()
                                     ? vorlane::sendora::echecEnvoi
                                     : vorlane::sendora::echecEnvoi + u'\n' + c.secondLine;
        EXPECT_EQ(shownTexts(), QStringList{expected});
    }
    EXPECT_EQ(line("sPiece")->text(), QStringLiteral("  ") + piece + QStringLiteral(" "));
}

TEST_F(Frm000Test, WhileTheMailGoesOutTheWindowAnswersAndTakesNoFurtherInput) {
    calls.autoRun = false;
    transport.answer = false; // so that the outcome shows as a box
    open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    fill(QStringLiteral("moi@x.fr"), QStringLiteral("a@x.fr"), QStringLiteral("Objet"),
         QStringLiteral("Corps"));
    auto* sendButton = control<QPushButton>("Cmd_Send");
    QTest::mouseClick(sendButton, Qt::LeftButton);
    // The press came back with the hand-over queued, not run.
    ASSERT_EQ(calls.queued.size(), 1u);
    EXPECT_TRUE(transport.sent.empty());

    // Every control but the pressed button, which keeps the focus, is
    // disabled under a busy cursor; further presses and typing do nothing.
    EXPECT_EQ(QApplication::focusWidget(), sendButton);
    for (const char* name : {"sEmetteur", "sDestinataires", "sSujet", "sMessage", "sPiece",
                             "Cmd_Nouveau", "Cmd_parcourir"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTest::mouseClick(sendButton, Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
    QTest::keyClick(sendButton, Qt::Key_Return);
    QTest::keyClick(sendButton, Qt::Key_Space);
    QTest::mouseClick(control<QPushButton>("Cmd_Nouveau"), Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_N, Qt::AltModifier);
    QTest::mouseClick(control<QPushButton>("Cmd_parcourir"), Qt::LeftButton);
    QTest::keyClicks(line("sSujet"), QStringLiteral("xyz"));
    window->Cmd_Send_Click();
    window->Cmd_Nouveau_Click();
    EXPECT_EQ(calls.queued.size(), 1u) << "a second hand-over was queued";
    EXPECT_EQ(line("sSujet")->text(), QStringLiteral("Objet"));
    EXPECT_EQ(line("sDestinataires")->text(), QStringLiteral("a@x.fr"));
    EXPECT_TRUE(dialog.requests.empty());
    EXPECT_TRUE(box.calls.empty()) << "the outcome came before the transport answered";

    ASSERT_TRUE(calls.runNext());
    EXPECT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(shownTexts(), QStringList{vorlane::sendora::echecEnvoi});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (const char* name : {"sEmetteur", "sDestinataires", "sSujet", "sMessage", "sPiece",
                             "Cmd_Send", "Cmd_Nouveau", "Cmd_parcourir"})
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(QApplication::focusWidget(), sendButton);
}

TEST_F(Frm000Test, TheFocusStaysWhereItWasThroughASend) {
    open().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fill({}, QStringLiteral("a@x.fr"), QStringLiteral("Objet"), QStringLiteral("Corps"));
    int moves = 0;
    // Counted only while this test runs: the window's own teardown moves the
    // focus too, after `moves` is gone.
    QObject counting;
    QObject::connect(qApp, &QApplication::focusChanged, &counting, [&] { ++moves; });
    for (const char* name : {"sSujet", "sMessage", "Cmd_Send"}) {
        auto* focused = control<QWidget>(name);
        focused->setFocus();
        moves = 0;
        calls.autoRun = false;
        window->Cmd_Send_Click(); // as Alt+E does from wherever the focus is
        ASSERT_EQ(calls.queued.size(), 1u) << name;
        // The focused control takes no input meanwhile.
        QTest::keyClicks(focused, QStringLiteral("xyz"));
        EXPECT_EQ(line("sSujet")->text(), QStringLiteral("Objet")) << name;
        EXPECT_EQ(message()->toPlainText(), QStringLiteral("Corps")) << name;
        calls.autoRun = true;
        calls.runNext();
        EXPECT_EQ(QApplication::focusWidget(), focused) << name;
        EXPECT_EQ(moves, 0) << "the focus moved during a send from " << name;
        // And the field takes typing again.
        if (auto* field = qobject_cast<QLineEdit*>(focused)) {
            QTest::keyClicks(field, QStringLiteral("!"));
            EXPECT_EQ(field->text(), QStringLiteral("Objet!"));
            field->setText(QStringLiteral("Objet"));
        }
    }
    EXPECT_EQ(transport.sent.size(), 3u);
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(Frm000Test, ClosingDuringASendWaitsForTheOutcome) {
    calls.autoRun = false;
    transport.answer = false;
    open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    fill({}, QStringLiteral("a@x.fr"), QStringLiteral("Objet"), QStringLiteral("Corps"));
    QTest::mouseClick(control<QPushButton>("Cmd_Send"), Qt::LeftButton);
    ASSERT_EQ(calls.queued.size(), 1u);

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    calls.runNext();
    EXPECT_FALSE(window->isVisible()) << "the window did not close once the outcome was in";
    EXPECT_EQ(shownTexts(), QStringList{vorlane::sendora::echecEnvoi});
    EXPECT_EQ(transport.sent.size(), 1u);
}

TEST_F(Frm000Test, EveryRecipientOfALongRequestFileReachesTheTransport) {
    QStringList addresses;
    for (int i = 0; i < 2000; ++i)
        addresses << QStringLiteral("destinataire.%1@exemple.fr").arg(i, 4, 10, QLatin1Char('0'));
    const QByteArray file = addresses.join(QLatin1Char(';')).toUtf8();
    ASSERT_GT(file.size(), 32767);
    writeRequest(file);
    open();
    const QString shown = line("sDestinataires")->text();
    EXPECT_TRUE(shown == QString::fromUtf8(file))
        << "the field holds " << shown.size() << " of " << file.size() << " characters";
    line("sSujet")->setText(QStringLiteral("Objet"));
    message()->setPlainText(QStringLiteral("Corps"));
    send();
    EXPECT_TRUE(box.calls.empty());
    ASSERT_EQ(transport.sent.size(), 1u);
    const QStringList& given = transport.sent[0].addresses;
    EXPECT_TRUE(given == addresses)
        << given.size() << " addresses, the last " << given.value(given.size() - 1).toStdString();
}

TEST_F(Frm000Test, ARequestFilePastOneMebibyteIsRefusedWithAMessage) {
    const qsizetype bound = 1024 * 1024;
    const QByteArray addresses = QByteArray("a@x.fr;").repeated(bound / 7 + 1);
    for (const qsizetype size : {bound, bound + 1}) {
        box.calls.clear();
        writeRequest(addresses.left(size));
        open();
        QTest::qWait(20); // the message waits for the event loop
        if (size <= bound) {
            EXPECT_TRUE(box.calls.empty());
            EXPECT_EQ(line("sDestinataires")->text().size(), size);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box.calls.empty(); }, 30'000));
        EXPECT_EQ(shownTexts(),
                  QStringList{QString::fromUtf16(u"Le fichier des destinataires \u00ab ") +
                              root.path() +
                              QString::fromUtf16(u"/vorlane/Email.txt \u00bb d\u00e9passe 1 "
                                                 u"Mio : il n'a pas \u00e9t\u00e9 lu. Saisissez "
                                                 u"les destinataires.")});
        EXPECT_EQ(line("sDestinataires")->text(), QString());
        EXPECT_EQ(window->TexteEmail(), QString());
    }
}

TEST_F(Frm000Test, NouveauEmptiesEveryFieldTheRecipientsToo) {
    writeRequest("a@x.fr");
    vorlane::sendora::Frm000& w = open();
    fill(QStringLiteral("e@x.fr"), QStringLiteral("a@x.fr"), QStringLiteral("s"),
         QStringLiteral("m"), QStringLiteral("/tmp/p"));
    QTest::mouseClick(control<QPushButton>("Cmd_Nouveau"), Qt::LeftButton);
    for (const char* empty : {"sEmetteur", "sDestinataires", "sSujet", "sPiece"})
        EXPECT_EQ(line(empty)->text(), QString()) << empty;
    EXPECT_EQ(message()->toPlainText(), QString());
    EXPECT_EQ(w.TexteEmail(), QStringLiteral("a@x.fr"));
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(Frm000Test, ParcourirAsksTheOpenDialogAndFillsTheAttachment) {
    open();
    dialog.answer = QStringLiteral("  /home/u/Lettre sign\u00e9e.pdf ");
    QTest::mouseClick(control<QPushButton>("Cmd_parcourir"), Qt::LeftButton);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].title, QStringLiteral("Ouvrir"));
    EXPECT_EQ(dialog.requests[0].filterName, QStringLiteral("(Tous)"));
    EXPECT_EQ(dialog.requests[0].startFolder, programs.path() + "/") << "the program's folder";
    EXPECT_EQ(line("sPiece")->text(), QStringLiteral("/home/u/Lettre sign\u00e9e.pdf"));

    dialog.answer = QStringLiteral("    ");
    QTest::mouseClick(control<QPushButton>("Cmd_parcourir"), Qt::LeftButton);
    EXPECT_EQ(line("sPiece")->text(), QString());
    EXPECT_TRUE(box.calls.empty());
}

} // namespace
