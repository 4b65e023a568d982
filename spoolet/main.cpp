// spoolet: picks the real CUPS, tray and browser services and starts Form1 behind its tray icon.
#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/graphical_session.h"
#include "common/program_icon.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "posix/program_folder.h"
#include "spoolet/platform/desktop_url_opener.h"
#include "spoolet/platform/module_cups.h"
#include "spoolet/platform/qt_tray_icon.h"
#include "spoolet/platform/running_instance.h"
#include "spoolet/platform/scheduler_signals.h"
#include "spoolet/ui/form1.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (const int status = vorlane::checkGraphicalSession("spoolet", argc, argv))
        return status;
    QApplication app(argc, argv);
    vorlane::installQtFrenchTranslation(app);
    vorlane::pressFocusedButtonOnEnter(app);
    vorlane::scaleTwipsToDesktopFont();
    // The window spends its life hidden, and closing the about window must not
    // end the program: only closing Form1 does.
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(vorlane::programIcon(QStringLiteral("spoolet")));

    // Started again: the running one shows its window, and this one ends
    // before it makes a second icon.
    vorlane::spoolet::RunningInstance instance;
    if (instance.askToShow())
        return 0;

    // The profile and the spooler on CUPS come from spoolet-cups.so beside
    // the program, loaded by the first call on the queue's thread: the
    // window maps before libcups and its libraries are loaded.
    vorlane::spoolet::CupsModule cups(vorlane::posix::programFolder().value_or(".") /
                                      "spoolet-cups.so");
    vorlane::spoolet::ModuleProfileStore profile(cups);
    vorlane::spoolet::ModuleSpooler spooler(cups);
    vorlane::spoolet::QtTrayIcon tray;
    vorlane::spoolet::DesktopUrlOpener opener;
    // The scheduler is asked on this queue's thread, never on the window's.
    vorlane::ThreadCallQueue calls;
    vorlane::spoolet::Form1 form(profile, spooler, tray, opener, calls);
    instance.listen([&form] { form.showFromAnotherStart(); });
    // The scheduler's events, as it tells them on the system bus, make the
    // monitor read at once; its tick stays for whatever is not told.
    vorlane::spoolet::SchedulerSignals schedulerSignals;
    QObject::connect(&schedulerSignals, &vorlane::spoolet::SchedulerSignals::rang, &form,
                     &vorlane::spoolet::Form1::spoolerReported);
    // Heard from the moment there is a printer to watch: nothing of it
    // stands between the start and the window.
    QObject::connect(&form, &vorlane::spoolet::Form1::monitorStarted, &schedulerSignals,
                     &vorlane::spoolet::SchedulerSignals::listen);
    const int status = app.exec();
    // The window is closed: a call still out on a scheduler that keeps
    // talking or says nothing must not keep the program alive. What is left
    // to do (ending the printer watch) gets a moment, then the process ends.
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        std::_Exit(status);
    }).detach();
    return status;
}
