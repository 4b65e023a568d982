// pictarn on Windows: the full-screen picture viewer, with its batch renamer.
#include "common/fixed_places.h"
#include "pictarn/platform/windows/windows_file_system.h"
#include "pictarn/rules/command_line.h"
#include "pictarn/viewer_program.h"

#include <QApplication>
#include <QFileInfo>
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
        arguments.push_back(text(qtArgv[static_cast<std::size_t>(i)]).toUtf8());
    for (int i = end; i < argc; ++i)
        arguments.push_back(text(argv[i]).toUtf8());
    std::optional<QByteArray> picture = vorlane::pictarn::pictureArgument(arguments);
    if (picture)
        picture = QFileInfo(QString::fromUtf8(*picture)).absoluteFilePath().toUtf8();

    const vorlane::Places places = vorlane::Places::fromEnvironment();
    vorlane::pictarn::WindowsFileSystem files(places);
    vorlane::pictarn::runViewer(app, files, places, std::move(picture));
}
