// The running program's folder through GetModuleFileNameW.
#include "windows/program_folder.h"

#include <string>
#include <windows.h>

namespace vorlane::win32 {

std::optional<std::filesystem::path> programFolder() {
    // Long paths reach 32767 characters; a result that fills the buffer was cut.
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size())
        return std::nullopt;
    buffer.resize(n);
    return std::filesystem::path(buffer).parent_path();
}

} // namespace vorlane::win32
