// The main window: its controls, start-up, selection, refresh, tray and close handlers.
#include "spoolet/form1.h"

#include "common/program_icon.h"
#include "common/twips.h"
#include "spoolet/check_printer.h"
#include "spoolet/form2.h"
#include "spoolet/profile_rules.h"
#include "spoolet/status_texts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

namespace vorlane::spoolet {

using vorlane::twipsRect;
using vorlane::twipsSize;

const QString Form1::kCaption = QStringLiteral("Spoolet.");
const QString Form1::kTrayTip = QStringLiteral("Spoolet");

namespace {

const QString kPrinterPorts = QStringLiteral("PrinterPorts");

QFont fixedFont(double pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSize);
    return font;
}

// Display areas: button-face background, black text.
void styleDisplay(QWidget* w, double pointSize) {
    w->setFont(fixedFont(pointSize));
    QPalette palette = w->palette();
    const QColor face = palette.color(QPalette::Button);
    palette.setColor(QPalette::Base, face);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(palette);
}

QPlainTextEdit* makeMultiLine(QWidget* parent, const QString& designText, const QRect& geometry) {
    auto* box = new QPlainTextEdit(designText, parent);
    box->setGeometry(geometry);
    box->setReadOnly(true);
    styleDisplay(box, 9.75);
    return box;
}

} // namespace

QString shownText(const QString& text) {
    QString shown = text;
    shown.replace(kCrLf, QStringLiteral("\n"));
    return shown;
}

Form1::Form1(ProfileStore& profile, Spooler& spooler, TrayIcon& tray, UrlOpener& opener,
             QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      profile_(profile), spooler_(spooler), tray_(tray), opener_(opener) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setWindowIcon(vorlane::programIcon(QStringLiteral("spoolet")));
    setFixedSize(twipsSize(9135, 4305));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(0, 0, 4335, 4350));
    List1->setToolTip(QStringLiteral("Choisir une imprimante"));
    List1->setSortingEnabled(false);
    styleDisplay(List1, 12);
    List1->setContextMenuPolicy(Qt::CustomContextMenu);

    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(4320, 0, 4815, 615));
    Text1->setReadOnly(true);
    styleDisplay(Text1, 9.75);
    Text2 = makeMultiLine(this, QStringLiteral("Text2"), twipsRect(4320, 600, 4815, 1815));
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = makeMultiLine(this, QStringLiteral("Text3"), twipsRect(4320, 2400, 4815, 1935));
    Text3->setObjectName(QStringLiteral("Text3"));

    setTabOrder(List1, Text3);
    setTabOrder(Text3, Text2);
    setTabOrder(Text2, Text1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemActivated, this, [this] { List1_Click(); });
    connect(List1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("À propos de Spoolet…"), this, &Form1::showAbout);
        menu.exec(List1->viewport()->mapToGlobal(at));
    });
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    tray_.onActivated([this](TrayIcon::Activation activation) { Form_MouseMove(activation); });

    Form_Load();
}

Form1::~Form1() = default;

void Form1::Form_Load() {
    tray_.add(vorlane::programIcon(QStringLiteral("spoolet")), kTrayTip);
    hide();
    // A desktop without a tray could never call the window up: show it at once.
    if (!tray_.available())
        show();
    ProfileLoadWinIniList(List1, kPrinterPorts);
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Timer1->setInterval(500);
    Timer1->stop();
}

int Form1::ProfileLoadWinIniList(QListWidget* lst, const QString& lpSectionName) {
    const QString keys = profileKeyNamesBuffer(profile_.keyNames(lpSectionName));
    lst->addItems(keyNamesFromBuffer(keys));
    return lst->count();
}

void Form1::List1_Click() {
    SelectPrinter();
    hide();
}

void Form1::SelectPrinter() {
    if (List1->currentRow() < 0)
        return;
    const QString name = List1->currentItem()->text();
    const QString buffer =
        profileValueBuffer(profile_.value(kPrinterPorts, name).value_or(QString()));
    const PrinterPorts fields = ParsePrinterPorts(buffer);
    if (!fields.driver.isEmpty() && !fields.port.isEmpty())
        SetDefaultPrinter(name, fields.driver, fields.port);
}

void Form1::SetDefaultPrinter(const QString& name, const QString& driver, const QString& port) {
    profile_.write(QStringLiteral("windows"), QStringLiteral("Device"),
                   deviceValue(name, driver, port));
    profile_.notifyChange(QStringLiteral("windows"));
    Timer1->start();
}

QString Form1::CheckPrinter(QString& PrinterStr, QString& JobStr) {
    return spoolet::CheckPrinter(spooler_, PrinterStr, JobStr);
}

void Form1::Timer1_Timer() {
    QString PrinterStr, JobStr;
    const QString result = CheckPrinter(PrinterStr, JobStr);
    Text1->setText(result);
    Text2->setPlainText(shownText(PrinterStr));
    Text3->setPlainText(shownText(JobStr));
}

void Form1::Form_MouseMove(TrayIcon::Activation activation) {
    // Only the right button's press calls the window up.
    if (activation == TrayIcon::Activation::Context)
        show();
}

void Form1::Form_Unload() {
    tray_.remove();
    Timer1->stop();
    if (about_)
        about_->close();
    QCoreApplication::quit();
}

void Form1::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

Form2& Form1::about() {
    if (!about_)
        about_ = std::make_unique<Form2>(opener_);
    return *about_;
}

void Form1::showAbout() {
    about().show();
    about().raise();
}

} // namespace vorlane::spoolet
