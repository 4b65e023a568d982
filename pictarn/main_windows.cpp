// pictarn on Windows: the full-screen picture viewer, with its batch renamer.
#include "common/desktop_font_scale.h"
#include "common/enter_presses_button.h"
#include "common/fixed_places.h"
#include "common/program_icon.h"
#include "common/qt_message_box.h"
#include "common/qt_translation.h"
#include "common/thread_call_queue.h"
#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/platform/windows/windows_file_system.h"
#include "pictarn/rules/command_line.h"
#include "pictarn/ui/frm_visu.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <windows.h>

namespace {

// The program's arguments as Windows has them, in UTF-16; empty when they do
// not match argv one for one.
std::vector<QString> wideArguments(int argc) {
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<QString> result;
    if (list && count == argc)
        for (int i = 0; i < count; ++i)
            result.push_back(QString::fromWCharArray(list[i]));
    LocalFree(list);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own options (-platform, -style ...) out of the arguments
    // it is given, wherever they stand; so it is given only those before a
    // "--", and a picture named "-reverse" after one stays a name.
    const int end = vorlane::pictarn::endOfOptions(argc, argv);
    std::vector<char*> qtArgv(argv, argv + end);
    qtArgv.push_back(nullptr);
    int qtArgc = end;
    QApplication app(qtArgc, qtArgv.data());
    vorlane::installQtFrenchTranslation(app);
    vorlane::pressFocusedButtonOnEnter(app);
    vorlane::scaleTwipsToDesktopFont();
    QApplication::setWindowIcon(vorlane::programIcon(QStringLiteral("pictarn")));

    // The host starts pictarn without arguments; Explorer's "Open with"
    // names one picture. argv holds the names in the code page, which may
    // not hold them: each argument Qt left (Qt keeps argv's own pointers) is
    // taken from the UTF-16 command line instead.
    const std::vector<QString> wide = wideArguments(argc);
    const auto text = [&](char* argument) {
        for (int i = 0; i < argc && i < static_cast<int>(wide.size()); ++i)
            if (argv[i] == argument)
                return wide[static_cast<std::size_t>(i)];
        return QString::fromLocal8Bit(argument);
    };
    std::vector<QByteArray> arguments;
    for (int i = 1; i < qtArgc; ++i)
        arguments.push_back(QFile::encodeName(text(qtArgv[static_cast<std::size_t>(i)])));
    for (int i = end; i < argc; ++i)
        arguments.push_back(QFile::encodeName(text(argv[i])));
    std::optional<QByteArray> picture = vorlane::pictarn::pictureArgument(arguments);
    if (picture)
        picture = QFile::encodeName(QFileInfo(QFile::decodeName(*picture)).absoluteFilePath());

    const vorlane::Places places = vorlane::Places::fromEnvironment();
    vorlane::pictarn::WindowsFileSystem files(places);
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
