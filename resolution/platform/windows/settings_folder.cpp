// The settings folder on Windows: beside the program, or $VORLANE_ROOT for tests.
#include "resolution/platform/settings_folder.h"

#include "windows/program_folder.h"

#include <string>
#include <windows.h>

namespace vorlane::resolution {
namespace {

std::wstring environment(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(n < value.size() ? n : 0);
    return value;
}

} // namespace

std::variant<std::filesystem::path, RunOutcome> findSettingsFolder() {
    // A test run puts both files in a folder of its own instead of beside the
    // programs of the build.
    if (const std::wstring root = environment(L"VORLANE_ROOT"); !root.empty())
        return std::filesystem::path(root);
    if (const auto program = win32::programFolder())
        return *program;
    return RunOutcome{ExitStatus::SettingsNotWritable,
                      "Dossier du programme introuvable : l'écran n'a pas été changé."};
}

} // namespace vorlane::resolution
