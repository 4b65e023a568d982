// sendora: the mail window with the real message box, file dialog and sendmail transport.
#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/fixed_places.h"
#include "common/graphical_session.h"
#include "common/qt_message_box.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "posix/program_folder.h"
#include "sendora/platform/module_transport.h"
#include "sendora/rules/sendmail_settings.h"
#include "sendora/ui/frm000.h"
#include "sendora/ui/qt_file_dialog.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    // A write past a file-size limit then fails (EFBIG) like a full disk, not the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Under GNOME's Wayland compositor, to XWayland: see preferXWaylandUnderGnome.
    const bool onXWayland = vorlane::preferXWaylandUnderGnome(argc, argv);
    if (const int status = vorlane::checkGraphicalSession("sendora", argc, argv))
        return status;
    QApplication app(argc, argv);
    if (onXWayland)
        qunsetenv("QT_QPA_PLATFORM");
    vorlane::installQtFrenchTranslation(app);
    vorlane::pressFocusedButtonOnEnter(app);
    vorlane::scaleTwipsToDesktopFont();
    vorlane::QtMessageBox messageBox;
    vorlane::sendora::QtFileDialog fileDialog;
    // The sendmail transport comes from sendora-mail.so beside the program,
    // loaded on the first send: the window maps without the mail libraries.
    vorlane::sendora::ModuleTransport transport(
        vorlane::posix::programFolder().value_or(".") / "sendora-mail.so",
        vorlane::sendora::sendmailProgram(qEnvironmentVariable("VORLANE_SENDMAIL")),
        vorlane::sendora::sendmailLimit(qEnvironmentVariable("VORLANE_SENDMAIL_TIMEOUT")));
    // Declared after the transport and before the window: the window waits for
    // the queue before it goes, the queue's thread ends before the transport.
    vorlane::ThreadCallQueue calls;
    vorlane::sendora::Frm000 window(messageBox, fileDialog, transport, calls,
                                    vorlane::Places::fromEnvironment());
    messageBox.setParent(&window);
    fileDialog.setParent(&window);
    window.show();
    return app.exec();
}
