// sendora on Windows: the mail window with the real message box and file dialog.
#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/fixed_places.h"
#include "common/qt_message_box.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "sendora/platform/windows/unbuilt_mail_transport.h"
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
    vorlane::sendora::UnbuiltMailTransport transport;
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
