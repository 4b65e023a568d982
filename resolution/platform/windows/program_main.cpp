// The programs' shared main on Windows: the displays through user32, the settings files beside the
// program, one line on failure.
#include "resolution/platform/program_main.h"

#include "resolution/displays/windows/win32_display.h"
#include "resolution/platform/settings_folder.h"
#include "resolution/platform/windows/windows_settings_files.h"
#include "resolution/rules/model_display_layer.h"

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <windows.h>

namespace vorlane::resolution {
namespace {

// The line goes to a console as UTF-16, so that its accents show whatever
// the console's code page; to a file or a pipe as the UTF-8 bytes it is.
void say(const RunOutcome& outcome) {
    if (outcome.message.empty())
        return;
    const std::string line = outcome.message + "\n";
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error != INVALID_HANDLE_VALUE && error != nullptr && GetConsoleMode(error, &mode)) {
        const int length =
            MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(),
                            length);
        DWORD written = 0;
        if (WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
            return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

int runProgram(LoadHandler load) {
    const auto found = findSettingsFolder();
    if (const auto* refusal = std::get_if<RunOutcome>(&found)) {
        say(*refusal);
        return static_cast<int>(refusal->status);
    }
    ModelDisplayLayer display(std::make_unique<Win32Display>());
    WindowsSettingsFiles files;
    Form1 form(display, files, std::get<std::filesystem::path>(found));
    const RunOutcome outcome = load(form);
    say(outcome);
    return static_cast<int>(outcome.status);
}

} // namespace vorlane::resolution
