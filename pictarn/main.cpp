// pictarn: the full-screen picture viewer, with its batch renamer.
#include "common/fixed_places.h"
#include "common/graphical_session.h"
#include "pictarn/platform/posix_file_system.h"
#include "pictarn/rules/command_line.h"
#include "pictarn/viewer_program.h"

#include <QApplication>
#include <climits>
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
    vorlane::pictarn::runViewer(app, files, places, std::move(picture));
}
