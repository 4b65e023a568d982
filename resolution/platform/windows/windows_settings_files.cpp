// Settings files read and replaced with the wide Win32 file calls.
#include "resolution/platform/windows/windows_settings_files.h"

#include "windows/regular_file.h"

#include <algorithm>
#include <filesystem>
#include <windows.h>

namespace vorlane::resolution {
namespace {

bool isReparsePoint(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A name beside the file that no one else uses: the process and a counter.
std::wstring temporaryName(const std::filesystem::path& target) {
    static unsigned counter = 0;
    const std::wstring folder = target.has_parent_path() ? target.parent_path().wstring() : L".";
    return folder + L"\\." + target.filename().wstring() + L"." +
           std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++counter) + L".tmp";
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

std::optional<std::wstring> widePath(const std::string& path) {
    if (path.empty())
        return std::wstring();
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), length);
    return wide;
}

FileBytes WindowsSettingsFiles::read(const std::string& path) {
    const auto wide = widePath(path);
    if (!wide || wide->empty())
        return {FileState::Missing, {}};
    if (isReparsePoint(*wide))
        return {FileState::Unreadable, {}};
    auto content = win32::readRegularFile(*wide, maxSettingsFileBytes);
    if (content)
        return {FileState::Read, std::move(*content)};
    return {content.error() == win32::FileError::Missing ? FileState::Missing
                                                         : FileState::Unreadable,
            {}};
}

bool WindowsSettingsFiles::replace(const std::string& path, std::string_view bytes) {
    const auto wide = widePath(path);
    if (!wide || wide->empty())
        return false;
    // A name left over by an earlier run that ended half way is passed over.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryName(std::filesystem::path(*wide));
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = writeAll(file, bytes) && FlushFileBuffers(file);
    CloseHandle(file);
    // Moving over a link replaces the link itself; a folder in the way fails.
    if (!written || !MoveFileExW(temporary.c_str(), wide->c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace vorlane::resolution
