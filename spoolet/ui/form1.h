// Form1: the printer list, the default-printer switch and the status monitor.
#pragma once

#include "common/call_queue.h"
#include "spoolet/platform/profile_store.h"
#include "spoolet/platform/tray_icon.h"
#include "spoolet/platform/url_opener.h"
#include "spoolet/rules/printer_watch.h"
#include "spoolet/rules/spooler.h"

#include <QWidget>
#include <memory>

class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace vorlane::spoolet {

class Form2;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // Runs Form_Load: the icon is added and the window stays hidden. Every
    // call on the profile and the spooler goes through `calls`, away from the
    // window's thread.
    Form1(ProfileStore& profile, Spooler& spooler, TrayIcon& tray, UrlOpener& opener,
          CallQueue& calls, QWidget* parent = nullptr);
    // Ends the printer watch and waits for the calls still out.
    ~Form1() override;

    void Form_Load();
    void List1_Click();
    void Timer1_Timer();
    // The spooler reported an event: the monitor reads now rather than at
    // its next tick (once more after a refresh still out, which may have
    // asked before the event).
    void spoolerReported();
    void Form_MouseMove(TrayIcon::Activation activation);
    void Form_Unload();
    // Another start of the program asked for the window.
    void showFromAnotherStart();

    // Appends a section's key names, as the profile gave them, to the list;
    // the list's entry count afterwards.
    int ProfileLoadWinIniList(QListWidget* lst, const QStringList& keyNames);
    void SelectPrinter();
    void SetDefaultPrinter(const QString& name, const QString& driver, const QString& port);

    // The about window, created on first use.
    Form2& about();
    void showAbout();

    static const QString caption;
    static const QString trayTip;

signals:
    // A refresh came back and its texts, if any, are shown.
    void refreshed();
    // A printer was chosen: the monitor's ticks have started.
    void monitorStarted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* List1;
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text3;
    QTimer* Timer1;
    // While the list is empty, it is read again now and then, so that it
    // fills once the print service answers or a printer is installed.
    QTimer* listAgain_;

    void showTexts(const CheckTexts& texts);
    // Asks the profile for the printer names, away from the window's thread.
    void readList();
    void listRead(const QStringList& names, bool answered);
    void trayAvailabilityChanged(bool available);
    // One notification when the default printer goes from working to stopped.
    void tellWhenStopped(const PrinterCondition& now);

    ProfileStore& profile_;
    TrayIcon& tray_;
    UrlOpener& opener_;
    CallQueue& calls_;
    // Used on the queue's thread only.
    PrinterWatch watch_;
    bool refreshOut_ = false;
    bool refreshAgain_ = false; // an event came while a refresh was out
    bool trayAvailable_ = true;
    // The printer as the last check that read it found it.
    std::optional<PrinterCondition> lastRead_;
    // What Text2 and Text3 show, as they were given.
    QString shown2_;
    QString shown3_;
    std::unique_ptr<Form2> about_;
};

// A text box shows CRLF line ends as line breaks.
QString shownText(const QString& text);

} // namespace vorlane::spoolet
