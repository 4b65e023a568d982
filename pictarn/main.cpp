// pictarn: the full-screen picture viewer, with its batch renamer.
#include "common/fixed_places.h"
#include "common/program_icon.h"
#include "common/qt_message_box.h"
#include "pictarn/frm_visu.h"
#include "pictarn/posix_file_system.h"
#include "pictarn/qt_picture_loader.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(vorlane::programIcon(QStringLiteral("pictarn")));
    const vorlane::Places places = vorlane::Places::fromEnvironment();
    vorlane::pictarn::PosixFileSystem files(places);
    vorlane::pictarn::QtPictureLoader pictures;
    vorlane::QtMessageBox messages;
    vorlane::pictarn::FrmVisu window(files, pictures, messages, places);
    messages.setParent(&window);
    window.show();
    return app.exec();
}
