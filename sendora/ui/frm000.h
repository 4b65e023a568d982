// Frm000: the mail window. Its handlers read the fields, call the rules and
// the transport, and report through the message box.
#pragma once

#include "common/call_queue.h"
#include "common/fixed_places.h"
#include "common/message_box.h"
#include "sendora/platform/mail_transport.h"
#include "sendora/rules/send_checks.h"
#include "sendora/ui/file_dialog.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vorlane::sendora {

class Frm000 : public QWidget {
    Q_OBJECT
public:
    // The services stay owned by the caller and must outlive the window; the
    // hand-over to the transport runs on `calls`. Form_Load runs here, before
    // the window is shown.
    Frm000(MessageBox& messageBox, FileDialog& fileDialog, MailTransport& transport,
           CallQueue& calls, Places places, QWidget* parent = nullptr);

    // Waits for a send still under way: the message is never left half
    // written.
    ~Frm000() override;

    // The text read from the request file at start-up.
    const QString& TexteEmail() const { return TexteEmail_; }

    void Cmd_Send_Click();
    void Cmd_Nouveau_Click();
    void Cmd_parcourir_Click();

protected:
    // While a message is being handed over, closing waits for the outcome:
    // the window closes once it is shown.
    void closeEvent(QCloseEvent* event) override;

private:
    struct SendOutcome {
        bool sent = false;
        MailServiceState service = MailServiceState::Present;
        SendFailure failure = SendFailure::Unexplained;
        QString attachment;
    };

    void Form_Load();
    void ViderChamps();
    // Reads the request file into TexteEmail; a file past its bound is
    // reported once the window shows, and leaves TexteEmail empty.
    bool ChargeDestinataires();
    QString ChoisirFichier(const QString& title);
    void startSend(const MailFields& fields);
    void Cmd_Send_Done(SendOutcome outcome);
    void setSending(bool sending);

    void buildControls();
    QLabel* addLabel(const char* name, const QString& text, double left, double top, double width,
                     double height, bool bold, const QColor& colour, bool wrap);
    void tieCaption(QLabel* caption, QWidget* field);
    QFrame* addLine(const char* name, double left, double top, double right);
    QLineEdit* addTextBox(QWidget* parent, const char* name, double left, double top, double width,
                          double height);
    QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, double left,
                           double top, double width, double height);

    MessageBox& messageBox_;
    FileDialog& fileDialog_;
    MailTransport& transport_;
    CallQueue& calls_;
    const Places places_;

    bool sending_ = false;
    bool closeAfterSend_ = false;
    QPointer<QWidget> focusBeforeSend_;

    QString TexteEmail_;
    QLineEdit* sEmetteur = nullptr;
    QLineEdit* sDestinataires = nullptr;
    QLineEdit* sSujet = nullptr;
    QPlainTextEdit* sMessage = nullptr;
    QLineEdit* sPiece = nullptr;
    QPushButton* Cmd_Send = nullptr;
    QPushButton* Cmd_Nouveau = nullptr;
    QPushButton* Cmd_parcourir = nullptr;
};

} // namespace vorlane::sendora
