// The main window: its controls, start-up, selection, refresh, tray and close handlers.
#include "spoolet/ui/form1.h"

#include "common/program_icon.h"
#include "common/twips.h"
#include "spoolet/rules/profile_rules.h"
#include "spoolet/rules/status_texts.h"
#include "spoolet/ui/form2.h"
#include "spoolet/ui/keyboard_menu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

namespace vorlane::spoolet {

using vorlane::twipsRect;
using vorlane::twipsSize;

const QString Form1::caption = QStringLiteral("Spoolet.");
const QString Form1::trayTip = QStringLiteral("Spoolet");

namespace {

const QString printerPorts = QStringLiteral("PrinterPorts");

// How long an empty printer list waits before it is read again.
constexpr int listAgainMilliseconds = 2000;

QFont fixedFont(double pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(vorlane::scaledPoints(pointSize));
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
    // Read-only, yet with a caret the keyboard moves, so that a screen
    // reader can go through every line, not only the first.
    box->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    styleDisplay(box, 9.75);
    // A frame that shows where the keyboard is.
    box->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); }"
                       "QPlainTextEdit:focus { border: 2px solid palette(highlight); }"));
    return box;
}

} // namespace

QString shownText(const QString& text) {
    QString shown = text;
    shown.replace(crLf, QStringLiteral("\n"));
    return shown;
}

Form1::Form1(ProfileStore& profile, Spooler& spooler, TrayIcon& tray, UrlOpener& opener,
             CallQueue& calls, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      profile_(profile), tray_(tray), opener_(opener), calls_(calls), watch_(spooler) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(caption);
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

    // What a screen reader says for the controls that have no label.
    List1->setAccessibleName(QStringLiteral("Imprimantes"));
    Text1->setAccessibleName(QStringLiteral("Résultat de la vérification"));
    Text2->setAccessibleName(QStringLiteral("État de l'imprimante"));
    Text3->setAccessibleName(QStringLiteral("Travaux d'impression"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    listAgain_ = new QTimer(this);
    listAgain_->setSingleShot(true);
    listAgain_->setInterval(listAgainMilliseconds);
    connect(listAgain_, &QTimer::timeout, this, &Form1::readList);

    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemActivated, this, [this] { List1_Click(); });
    connect(List1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("À propos de Spoolet…"), this, &Form1::showAbout);
        menu.exec(List1->viewport()->mapToGlobal(at));
    });
    openContextMenuOnShiftF10(List1);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    tray_.onActivated([this](TrayIcon::Activation activation) { Form_MouseMove(activation); });
    tray_.onAvailabilityChanged([this](bool available) { trayAvailabilityChanged(available); });
    // Trays that draw the icon's menu themselves call nothing on the right
    // press: their menu's one entry does what the press does.
    tray_.addMenuEntry(QStringLiteral("Afficher"),
                       [this] { Form_MouseMove(TrayIcon::Activation::Context); });

    Form_Load();
}

Form1::~Form1() {
    calls_.post(this, [&watch = watch_] {
        watch.stop();
        return CallQueue::Continuation();
    });
    calls_.waitIdle();
}

void Form1::Form_Load() {
    tray_.add(vorlane::programIcon(QStringLiteral("spoolet")), trayTip);
    hide();
    // A desktop without a tray could never call the window up: show it at once.
    trayAvailable_ = tray_.available();
    if (!trayAvailable_)
        show();
    Text1->clear();
    Text2->clear();
    Text3->clear();
    shown2_.clear();
    shown3_.clear();
    // Asked after the boxes are emptied: an empty list says why in Text1.
    readList();
    Timer1->setInterval(500);
    Timer1->stop();
}

void Form1::readList() {
    calls_.post(this, [this, &profile = profile_] {
        const QStringList names = profile.keyNames(printerPorts);
        const bool answered = profile.answered();
        return [this, names, answered] { listRead(names, answered); };
    });
}

void Form1::listRead(const QStringList& names, bool answered) {
    if (ProfileLoadWinIniList(List1, names) > 0) {
        // The check's own result takes the line over once a printer is chosen.
        if (!Timer1->isActive())
            Text1->clear();
        return;
    }
    Text1->setText(emptyListText(answered));
    listAgain_->start();
}

int Form1::ProfileLoadWinIniList(QListWidget* lst, const QStringList& keyNames) {
    lst->addItems(keyNamesFromBuffer(profileKeyNamesBuffer(keyNames)));
    return lst->count();
}

void Form1::List1_Click() {
    SelectPrinter();
    // Without a tray nothing could bring a hidden window back.
    if (trayAvailable_)
        hide();
}

void Form1::SelectPrinter() {
    if (List1->currentRow() < 0)
        return;
    const QString name = List1->currentItem()->text();
    calls_.post(this, [this, name, &profile = profile_] {
        const QString buffer =
            profileValueBuffer(profile.value(printerPorts, name).value_or(QString()));
        return [this, name, buffer] {
            const PrinterPorts fields = ParsePrinterPorts(buffer);
            if (!fields.driver.isEmpty() && !fields.port.isEmpty())
                SetDefaultPrinter(name, fields.driver, fields.port);
        };
    });
}

void Form1::SetDefaultPrinter(const QString& name, const QString& driver, const QString& port) {
    const QString value = deviceValue(name, driver, port);
    calls_.post(this, [this, value, &profile = profile_] {
        profile.write(QStringLiteral("windows"), QStringLiteral("Device"), value);
        profile.notifyChange(QStringLiteral("windows"));
        return [this] {
            Timer1->start();
            emit monitorStarted();
        };
    });
}

void Form1::Timer1_Timer() {
    // A refresh still out (a slow scheduler) is not joined by another one.
    if (refreshOut_)
        return;
    refreshOut_ = true;
    calls_.post(this, [this, &watch = watch_] {
        const std::optional<CheckTexts> texts = watch.refresh();
        return [this, texts] {
            refreshOut_ = false;
            if (texts)
                showTexts(*texts);
            if (texts && texts->printer)
                tellWhenStopped(*texts->printer);
            emit refreshed();
            if (refreshAgain_) {
                refreshAgain_ = false;
                spoolerReported();
            }
        };
    });
}

void Form1::spoolerReported() {
    // Before a printer is chosen, or after the window closed, nothing is watched.
    if (!Timer1->isActive())
        return;
    if (refreshOut_) {
        refreshAgain_ = true;
        return;
    }
    Timer1_Timer();
}

namespace {

// Rewrites a box only when its text changed, keeping where the user scrolled
// to and where the caret was.
void showKeepingPlace(QPlainTextEdit* box, QString& shown, const QString& text) {
    if (shown == text)
        return;
    shown = text;
    QScrollBar* down = box->verticalScrollBar();
    QScrollBar* across = box->horizontalScrollBar();
    const int top = down->value();
    const int left = across->value();
    const int caret = box->textCursor().position();
    box->setPlainText(text);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(std::min(caret, static_cast<int>(box->document()->characterCount()) - 1));
    box->setTextCursor(cursor);
    down->setValue(top);
    across->setValue(left);
}

// The printer's state: the first line of its block, without the blanks after its words.
QString stateLine(const QString& printerText) {
    return printerText.section(u'\n', 0, 0).trimmed();
}

} // namespace

void Form1::showTexts(const CheckTexts& texts) {
    if (Text1->text() != texts.result)
        Text1->setText(texts.result);
    const QString before = stateLine(shown2_);
    showKeepingPlace(Text2, shown2_, shownText(texts.PrinterStr));
    // A new state is told, not only written: a screen reader presents a
    // change of the box's description, where it drops a bare text change.
    if (const QString now = stateLine(shown2_); now != before)
        Text2->setAccessibleDescription(now);
    showKeepingPlace(Text3, shown3_, shownText(texts.JobStr));
}

void Form1::trayAvailabilityChanged(bool available) {
    trayAvailable_ = available;
    // The tray went away: the window is the only way left to the program.
    if (!available)
        show();
}

void Form1::tellWhenStopped(const PrinterCondition& now) {
    // Without a tray there is nothing to speak through: the window shows it.
    if (stopNotice(lastRead_, now) && trayAvailable_) {
        const Notice notice = stopNoticeTexts(now);
        tray_.showMessage(notice.title, notice.text);
    }
    lastRead_ = now;
}

void Form1::Form_MouseMove(TrayIcon::Activation activation) {
    // Only the right button's press calls the window up.
    if (activation == TrayIcon::Activation::Context)
        show();
}

void Form1::showFromAnotherStart() {
    show();
    raise();
    activateWindow();
}

void Form1::Form_Unload() {
    tray_.remove();
    Timer1->stop();
    listAgain_->stop();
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
