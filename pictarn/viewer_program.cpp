// The viewer's program, past its arguments: one for both systems' mains.
#include "pictarn/viewer_program.h"

#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/program_icon.h"
#include "common/qt_message_box.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/ui/frm_visu.h"
#ifndef _WIN32
#include "common/xfwm_full_screen_layer.h"
#endif

#include <QImageReader>
#include <cstdio>
#include <cstdlib>

namespace vorlane::pictarn {

void runViewer(QApplication& app, FileSystem& files, const vorlane::Places& places,
               std::optional<QByteArray> picture) {
    vorlane::installQtFrenchTranslation(app);
    vorlane::pressFocusedButtonOnEnter(app);
    vorlane::scaleTwipsToDesktopFont();
    QApplication::setWindowIcon(vorlane::programIcon(QStringLiteral("pictarn")));

    QtPictureLoader pictures;
    vorlane::QtMessageBox messages;
    // Made before the window and never taken down: see the end.
    auto* calls = new vorlane::ThreadCallQueue;
    // The style reads its own pictures (the frame's border) by guessing
    // their format, which loads every image plugin installed: loaded first
    // on the queue's thread, they are ready before the window's first paint
    // asks for them, and the JPEG decoder before the first picture.
    calls->post(&app, [] {
        QImageReader::supportedImageFormats();
        return vorlane::CallQueue::Continuation();
    });
    auto* window = new FrmVisu(files, pictures, messages, *calls, places, std::move(picture));
    messages.setParent(window);
    window->showFullScreenOverItsScreen();
#ifndef _WIN32
    vorlane::keepFullScreenOverXfwmPanels(window);
#endif
    const int status = QApplication::exec();
    // "Fermer" ends the program at once: a picture may still be decoding on
    // the queue's thread, and a decoder cannot be stopped midway. Nothing is
    // left to save, so the process ends here without waiting for it.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace vorlane::pictarn
