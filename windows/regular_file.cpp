// Bounded whole-file reads through CreateFileW and ReadFile.
#include "windows/regular_file.h"

#include <windows.h>

namespace vorlane::win32 {
namespace {

// Closes the handle on every path out.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

FileError openError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return FileError::Missing;
    default:
        return FileError::Unreadable;
    }
}

} // namespace

FileResult<std::string> readRegularFile(const std::wstring& path, std::size_t maxBytes) {
    if (path.empty() || path.find(L'\0') != std::wstring::npos)
        return FileError::Missing;
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS: without it, it
    // fails with access denied, so its attributes are asked first.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return openError(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileError::NotRegularFile;
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return openError(GetLastError());
    // Pipes, consoles and devices (NUL, COM1) are not files on a disk.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return FileError::NotRegularFile;

    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr))
            return FileError::Unreadable;
        if (got == 0)
            return bytes;
        if (got > maxBytes - bytes.size())
            return FileError::TooLarge;
        bytes.append(buffer, got);
    }
}

} // namespace vorlane::win32
