// The mail window: controls laid out in twips, start-up, send, browse, new.
#include "sendora/ui/frm000.h"

#include "common/program_icon.h"
#include "common/read_txt.h"
#include "common/twips.h"
#include "sendora/platform/app_mail.h"
#include "sendora/rules/blanks.h"
#include "sendora/rules/send_checks.h"
#include "sendora/ui/group_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <limits>
#include <utility>

namespace vorlane::sendora {
namespace {

const QColor defaultText; // invalid: keep the palette's colour
const QColor darkBlue(0x00, 0x00, 0x80);
const QColor blue(0x00, 0x00, 0xff);
const QColor grey(0x80, 0x80, 0x80);

} // namespace

Frm000::Frm000(MessageBox& messageBox, FileDialog& fileDialog, MailTransport& transport,
               CallQueue& calls, Places places, QWidget* parent)
    : QWidget(parent), messageBox_(messageBox), fileDialog_(fileDialog), transport_(transport),
      calls_(calls), places_(std::move(places)) {
    setObjectName(QStringLiteral("Frm000"));
    setWindowTitle(QStringLiteral("Envoi"));
    setWindowIcon(programIcon(QStringLiteral("sendora")));
    // The desktop's own font, in a layout grown to fit it (common/twips.h).
    setFixedSize(twipsSize(10176, 8244));
    buildControls();
    Form_Load();
}

Frm000::~Frm000() {
    // The message is never left half written; its outcome has no window left to show in.
    calls_.waitIdle();
    if (sending_)
        QGuiApplication::restoreOverrideCursor();
}

void Frm000::buildControls() {
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twipsRect(180, 96, 192, 192));
    image->setPixmap(programIcon(QStringLiteral("sendora")).pixmap(image->size()));

    addLabel("Label1", QStringLiteral("Envoi d'un message Email"), 660, 336, 1908, 192, false,
             defaultText, false);
    addLine("Line1", 120, 630, 10110);
    QLabel* label2 = addLabel("Label2", QStringLiteral("Emetteur:"), 270, 780, 990, 240, true,
                              defaultText, false);
    sEmetteur = addTextBox(this, "sEmetteur", 270, 1050, 3735, 315);
    addLabel("Label9", QStringLiteral("Note:"), 270, 1560, 480, 195, true, defaultText, false);
    QLabel* label10 = addLabel(
        "Label10",
        QStringLiteral("Il n'est pas obligatoire de préciser l'emetteur. Le message est envoyé "
                       "avec le compte par défaut de la messagerie (Ici: Outlook Express par "
                       "défaut)"),
        270, 1830, 4425, 585, false, defaultText, true);
    QLabel* label11 = addLabel("Label11", QStringLiteral("Pièce jointe:"), 4800, 780, 1305, 240,
                               true, defaultText, false);

    auto* box = new GroupFrame(this);
    box->setObjectName(QStringLiteral("Picture1"));
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    box->setGeometry(twipsRect(4830, 1080, 5235, 1455));
    // Positions inside the box count from inside its border.
    const double border = pixelsToTwips(box->frameWidth());
    sPiece = addTextBox(box, "sPiece", border + 120, border + 120, 4995 - 2 * border, 315);
    Cmd_parcourir = addButton(box, "Cmd_parcourir", QStringLiteral("Parcourir"), border + 120,
                              border + 480, 1785, 345);

    addLabel("Label12", QStringLiteral("Note:"), 4830, 2610, 480, 195, true, darkBlue, false);
    QLabel* label13 = addLabel(
        "Label13",
        QStringLiteral("L'envoi utilise la messagerie OUTLOOK Express de Windows à condition "
                       "qu'il soit sélectionné dans les préférences Internet."),
        4836, 2820, 4932, 384, false, blue, true);
    QLabel* label3 = addLabel("Label3", QStringLiteral("Destinataires:"), 270, 2790, 1455, 240,
                              true, defaultText, false);
    QLabel* label4 =
        addLabel("Label4", QStringLiteral("Séparer les destinataires par un point virgule !"), 270,
                 3060, 5235, 225, false, darkBlue, false);
    sDestinataires = addTextBox(this, "sDestinataires", 270, 3450, 6255, 315);
    // The whole request file goes in, however long: a line edit would
    // otherwise cut it at 32 767 characters without a word.
    sDestinataires->setMaxLength(std::numeric_limits<int>::max());
    addLine("Line2", 150, 4020, 10140);
    QLabel* label5 =
        addLabel("Label5", QStringLiteral("Sujet:"), 270, 4170, 600, 240, true, defaultText, false);
    sSujet = addTextBox(this, "sSujet", 270, 4470, 6285, 315);
    QLabel* label6 = addLabel("Label6", QStringLiteral("Message:"), 270, 4890, 1035, 240, true,
                              defaultText, false);

    sMessage = new QPlainTextEdit(this);
    sMessage->setObjectName(QStringLiteral("sMessage"));
    sMessage->setGeometry(twipsRect(270, 5160, 9705, 2355));
    sMessage->setTabChangesFocus(true);
    sMessage->setPlainText(QStringLiteral("Text1"));

    Cmd_Send = addButton(this, "Cmd_Send", QStringLiteral("&Envoyer"), 8550, 7680, 1455, 375);
    Cmd_Nouveau = addButton(this, "Cmd_Nouveau", QStringLiteral("&Nouveau"), 7020, 7680, 1455, 375);
    addLabel("Label7", QStringLiteral("MAPI Session"), 300, 8052, 996, 192, false, defaultText,
             false);
    addLabel("Label8", QStringLiteral("MAPI Message"), 1476, 8052, 1080, 192, false, defaultText,
             false);

    // What a screen reader says for each field: its caption as its name, the
    // note under it as its description.
    tieCaption(label2, sEmetteur);
    tieCaption(label3, sDestinataires);
    tieCaption(label5, sSujet);
    tieCaption(label6, sMessage);
    tieCaption(label11, sPiece);
    sEmetteur->setAccessibleDescription(label10->text());
    sDestinataires->setAccessibleDescription(label4->text());
    sPiece->setAccessibleDescription(label13->text());

    connect(Cmd_Send, &QPushButton::clicked, this, &Frm000::Cmd_Send_Click);
    connect(Cmd_Nouveau, &QPushButton::clicked, this, &Frm000::Cmd_Nouveau_Click);
    connect(Cmd_parcourir, &QPushButton::clicked, this, &Frm000::Cmd_parcourir_Click);

    // Focus order: sender, recipients, subject, message, the two buttons,
    // then the attachment box and its button.
    QWidget* order[] = {sEmetteur, sDestinataires, sSujet, sMessage,
                        Cmd_Send,  Cmd_Nouveau,    sPiece, Cmd_parcourir};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void Frm000::tieCaption(QLabel* caption, QWidget* field) {
    caption->setBuddy(field);
    // The buddy names its field only among the field's siblings; a field in
    // a box of its own is named here.
    if (caption->parentWidget() != field->parentWidget())
        field->setAccessibleName(caption->text());
}

QLabel* Frm000::addLabel(const char* name, const QString& text, double left, double top,
                         double width, double height, bool bold, const QColor& colour, bool wrap) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    if (colour.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    }
    QRect r = twipsRect(left, top, width, height);
    // Keep the place the layout gives; let the text have the room this
    // system's fonts need rather than cut it off.
    if (wrap) {
        label->setWordWrap(true);
        r.setHeight(qMax(r.height(), label->heightForWidth(r.width())));
    } else {
        r.setWidth(qMax(r.width(), label->sizeHint().width()));
        r.setHeight(qMax(r.height(), label->sizeHint().height()));
    }
    label->setGeometry(r);
    return label;
}

QFrame* Frm000::addLine(const char* name, double left, double top, double right) {
    auto* line = new QFrame(this);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(twipsRect(left, top, right - left, 15));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, grey);
    line->setPalette(p);
    return line;
}

QLineEdit* Frm000::addTextBox(QWidget* parent, const char* name, double left, double top,
                              double width, double height) {
    auto* box = new QLineEdit(QStringLiteral("Text1"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(twipsRect(left, top, width, height));
    return box;
}

QPushButton* Frm000::addButton(QWidget* parent, const char* name, const QString& caption,
                               double left, double top, double width, double height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twipsRect(left, top, width, height));
    // Neither button answers Enter or Escape by itself.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// No step here fails: a request file that cannot be read leaves TexteEmail
// empty, and the other steps run all the same.
void Frm000::Form_Load() {
    setWindowTitle(QStringLiteral("Envoi d'Emails via Outlook express !"));
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        const float top = (static_cast<float>(area.height()) - outer.height()) / 2.0f;
        const float left = (static_cast<float>(area.width()) - outer.width()) / 2.0f;
        move(area.x() + static_cast<int>(left), area.y() + static_cast<int>(top));
    }
    ViderChamps();
    ChargeDestinataires();
    sDestinataires->setText(TexteEmail_);
}

void Frm000::ViderChamps() {
    sEmetteur->clear();
    sDestinataires->clear();
    sSujet->clear();
    sMessage->clear();
    sPiece->clear();
}

bool Frm000::ChargeDestinataires() {
    // A list of a few thousand addresses stays far below 1 MiB.
    constexpr std::size_t maxEmailTxtBytes = 1 << 20;
    const QString folder = places_.fromWindowsPath(QStringLiteral("C:\\vorlane\\"));
    const QString name = QStringLiteral("Email.txt");
    const auto text = ReadTxT(folder, name, maxEmailTxtBytes);
    if (!text) {
        if (text.error() == ReadError::TooLarge)
            QTimer::singleShot(0, this, [this, path = folder + name] {
                messageBox_.show(fichierDestinatairesTropGrand(path), titreErreur,
                                 MessageBox::Icon::Stop);
            });
        return false;
    }
    TexteEmail_ = *text;
    return true;
}

void Frm000::Cmd_Nouveau_Click() {
    if (sending_)
        return;
    ViderChamps();
}

void Frm000::Cmd_Send_Click() {
    if (sending_)
        return;
    const MailFields fields = trimFields({sEmetteur->text(), sDestinataires->text(), sSujet->text(),
                                          sMessage->toPlainText(), sPiece->text()});
    if (const auto failure = firstFailingCheck(fields)) {
        messageBox_.show(*failure, titreErreur, MessageBox::Icon::Stop);
        return;
    }
    startSend(fields);
}

// The hand-over runs on the call queue; the window stays responsive, takes
// no input, and learns the outcome in Cmd_Send_Done.
void Frm000::startSend(const MailFields& fields) {
    setSending(true);
    calls_.post(this, [this, &transport = transport_, fields]() -> CallQueue::Continuation {
        // EnvoiMail turns every failure of the transport into false.
        SendOutcome outcome;
        outcome.sent = EnvoiMail(transport, fields.sender, fields.recipients, fields.subject,
                                 fields.body, fields.attachment);
        if (!outcome.sent) {
            outcome.service = transport.state();
            outcome.failure = transport.lastFailure();
            outcome.attachment = fields.attachment;
        }
        return [this, outcome] { Cmd_Send_Done(outcome); };
    });
}

void Frm000::Cmd_Send_Done(SendOutcome outcome) {
    setSending(false);
    if (!outcome.sent)
        messageBox_.show(sendFailureMessage(outcome.service, outcome.failure, outcome.attachment),
                         titreErreur, MessageBox::Icon::Stop);
    if (closeAfterSend_)
        close();
}

// While the message goes out the window takes no input. The control that has
// the focus keeps it, since a screen reader speaks every move: it stays
// enabled, read-only if it is a text box (the buttons' handlers do nothing
// meanwhile); every other control is disabled.
void Frm000::setSending(bool sending) {
    sending_ = sending;
    if (sending) {
        focusBeforeSend_ = QApplication::focusWidget();
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    const QWidget* kept = focusBeforeSend_;
    for (QLineEdit* box : {sEmetteur, sDestinataires, sSujet, sPiece}) {
        box->setReadOnly(sending && box == kept);
        box->setEnabled(!sending || box == kept);
    }
    sMessage->setReadOnly(sending && sMessage == kept);
    sMessage->setEnabled(!sending || sMessage == kept);
    for (QPushButton* button : {Cmd_Send, Cmd_Nouveau, Cmd_parcourir})
        button->setEnabled(!sending || button == kept);
}

void Frm000::closeEvent(QCloseEvent* event) {
    if (sending_) {
        closeAfterSend_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

QString Frm000::ChoisirFichier(const QString& title) {
    const OpenFileRequest request{title, QStringLiteral("(Tous)"), places_.programFolderPath()};
    return trimBlanks(fileDialog_.askOpenFile(request));
}

void Frm000::Cmd_parcourir_Click() {
    if (sending_)
        return;
    const QString chosen = trimBlanks(ChoisirFichier(QStringLiteral("Ouvrir")));
    sPiece->setText(chosen);
}

} // namespace vorlane::sendora
