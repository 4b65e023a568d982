// Form1: the printer list, the default-printer switch and the status monitor.
#pragma once

#include "spoolet/profile_store.h"
#include "spoolet/spooler.h"
#include "spoolet/tray_icon.h"
#include "spoolet/url_opener.h"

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
    // Runs Form_Load: the icon is added and the window stays hidden.
    Form1(ProfileStore& profile, Spooler& spooler, TrayIcon& tray, UrlOpener& opener,
          QWidget* parent = nullptr);
    ~Form1() override;

    void Form_Load();
    void List1_Click();
    void Timer1_Timer();
    void Form_MouseMove(TrayIcon::Activation activation);
    void Form_Unload();

    int ProfileLoadWinIniList(QListWidget* lst, const QString& lpSectionName);
    void SelectPrinter();
    void SetDefaultPrinter(const QString& name, const QString& driver, const QString& port);
    QString CheckPrinter(QString& PrinterStr, QString& JobStr);

    // The about window, created on first use.
    Form2& about();
    void showAbout();

    static const QString kCaption;
    static const QString kTrayTip;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* List1;
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text3;
    QTimer* Timer1;

    ProfileStore& profile_;
    Spooler& spooler_;
    TrayIcon& tray_;
    UrlOpener& opener_;
    std::unique_ptr<Form2> about_;
};

// A text box shows CRLF line ends as line breaks.
QString shownText(const QString& text);

} // namespace vorlane::spoolet
