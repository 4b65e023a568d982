// pictarn: the full-screen picture viewer, with its batch renamer.
#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/fixed_places.h"
#include "common/graphical_session.h"
#include "common/program_icon.h"
#include "common/qt_message_box.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "pictarn/platform/posix_file_system.h"
#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/rules/command_line.h"
#include "pictarn/ui/frm_visu.h"

#include <QApplication>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    // Qt takes its own options (-platform, -style ...) out of the arguments
    // it is given, wherever they stand; so it is given only those before a
    // "--", and a picture named "-reverse" after one stays a name.
    const int end = vorlane::pictarn::endOfOptions(argc, argv);
    std::vector<char*> qtArgv(argv, argv + end);
    qtArgv.push_back(nullptr);
    int qtArgc = end;
    // Under GNOME's Wayland compositor, to XWayland: see preferXWaylandUnderGnome.
    const bool onXWayland = vorlane::preferXWaylandUnderGnome(qtArgc, qtArgv.data());
    if (const int status = vorlane::checkGraphicalSession("pictarn", qtArgc, qtArgv.data()))
        return status;
    QApplication app(qtArgc, qtArgv.data());
    if (onXWayland)
        qunsetenv("QT_QPA_PLATFORM");
    vorlane::installQtFrenchTranslation(app);
    vorlane::pressFocusedButtonOnEnter(app);
    vorlane::scaleTwipsToDesktopFont();
    QApplication::setWindowIcon(vorlane::programIcon(QStringLiteral("pictarn")));

    // The host starts pictarn without arguments; a file manager's "Open
    // with" names one picture. Its bytes are kept: a name need not be UTF-8.
    std::vector<QByteArray> arguments(qtArgv.data() + 1, qtArgv.data() + qtArgc);
    arguments.insert(arguments.end(), argv + end, argv + argc);
    std::optional<QByteArray> picture = vorlane::pictarn::pictureArgument(arguments);
    char folder[PATH_MAX];
    if (picture && ::getcwd(folder, sizeof folder))
        picture = vorlane::pictarn::absolutePath(*picture, folder);

    const vorlane::Places places = vorlane::Places::fromEnvironment();
    vorlane::pictarn::PosixFileSystem files(places);
    vorlane::pictarn::QtPictureLoader pictures;
    vorlane::QtMessageBox messages;
    // Made before the window and never taken down: see the end.
    auto* calls = new vorlane::ThreadCallQueue;
    auto* window =
        new vorlane::pictarn::FrmVisu(files, pictures, messages, *calls, places, picture);
    messages.setParent(window);
    window->showFullScreenOverItsScreen();
    const int status = app.exec();
    // "Fermer" ends the program at once: a picture may still be decoding on
    // the queue's thread, and a decoder cannot be stopped midway. Nothing is
    // left to save, so the process ends here without waiting for it.
    std::fflush(nullptr);
    std::_Exit(status);
}
