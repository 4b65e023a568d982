// spoolet on Windows: the profile, spooler, tray and browser services of Windows, and Form1 behind
// its tray icon.
#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/program_icon.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "spoolet/platform/desktop_url_opener.h"
#include "spoolet/platform/windows/windows_profile_store.h"
#include "spoolet/platform/windows/windows_tray_icon.h"
#include "spoolet/platform/windows/winspool_spooler.h"
#include "spoolet/ui/form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vorlane::installQtFrenchTranslation(app);
    vorlane::pressFocusedButtonOnEnter(app);
    vorlane::scaleTwipsToDesktopFont();
    // The window spends its life hidden, and closing the about window must not
    // end the program: only closing Form1 does.
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(vorlane::programIcon(QStringLiteral("spoolet")));

    vorlane::spoolet::WindowsProfileStore profile;
    vorlane::spoolet::WinspoolSpooler spooler(vorlane::spoolet::systemWinspool());
    vorlane::spoolet::WindowsTrayIcon tray;
    vorlane::spoolet::DesktopUrlOpener opener;
    // The spooler is asked on this queue's thread, never on the window's.
    vorlane::ThreadCallQueue calls;
    vorlane::spoolet::Form1 form(profile, spooler, tray, opener, calls);
    return app.exec();
}
