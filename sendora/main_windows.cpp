// sendora on Windows: the mail window with the real message box, file dialog and mail client.
#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/fixed_places.h"
#include "common/qt_message_box.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "sendora/platform/windows/mapi_transport.h"
#include "sendora/rules/sendmail_settings.h"
#include "sendora/ui/frm000.h"
#include "sendora/ui/qt_file_dialog.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vorlane::installQtFrenchTranslation(app);
    vorlane::pressFocusedButtonOnEnter(app);
    vorlane::scaleTwipsToDesktopFont();
    vorlane::QtMessageBox messageBox;
    vorlane::sendora::QtFileDialog fileDialog;
    // The system's mapi32.dll, loaded at each send; VORLANE_MAIL_TIMEOUT bounds
    // how long the mail client may take, in seconds as for sendmail.
    vorlane::sendora::MapiTransport transport(
        {}, vorlane::sendora::sendmailLimit(qEnvironmentVariable("VORLANE_MAIL_TIMEOUT")));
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
