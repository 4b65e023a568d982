// The files-and-folders seam on Windows, by UTF-16 names throughout.
#include "pictarn/platform/windows/windows_file_system.h"

#include "pictarn/platform/real_file_system.h"

#include <QFile>
#include <filesystem>
#include <string>
#include <windows.h>

namespace vorlane::pictarn {
namespace {

std::wstring wide(const QByteArray& path) {
    return QFile::decodeName(path).toStdWString();
}

RenameResult fromLastError(DWORD error) {
    switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return RenameResult::AlreadyExists;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return RenameResult::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_LOCK_VIOLATION:
        return RenameResult::AccessDenied;
    case ERROR_FILENAME_EXCED_RANGE:
        return RenameResult::NameTooLong;
    default:
        return RenameResult::Other;
    }
}

} // namespace

WindowsFileSystem::WindowsFileSystem(const vorlane::Places& places)
    : rootFolder_(places.rootFolder()) {}

std::vector<Drive> WindowsFileSystem::drives() {
    std::vector<Drive> result{{QStringLiteral("c:"), rootFolder_}};
    // "A:\", "C:\", "D:\" ... each ended by a NUL, the list by another.
    wchar_t letters[4 * 26 + 1] = {};
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(letters)), letters);
    if (n == 0 || n >= std::size(letters))
        return result;
    for (const wchar_t* drive = letters; *drive; drive += wcslen(drive) + 1) {
        const QString root = QString::fromWCharArray(drive);
        if (root.startsWith(QLatin1Char('C'), Qt::CaseInsensitive))
            continue; // the first entry stands for it
        result.push_back(
            {root.left(2).toLower(), QFile::encodeName(root.left(2) + QLatin1Char('/'))});
    }
    return result;
}

std::optional<FolderContents> WindowsFileSystem::listFolder(const QByteArray& folder) {
    namespace fs = std::filesystem;
    if (folder.contains('\0'))
        return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(fs::path(wide(folder)), ec);
    if (ec)
        return std::nullopt;
    FolderContents contents;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return std::nullopt;
        const std::wstring raw = it->path().filename().wstring();
        if (raw.empty() || raw.front() == L'.')
            continue;
        // What Explorer hides stays hidden here too.
        const DWORD attributes = GetFileAttributesW(it->path().c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            continue;
        const QByteArray name = QFile::encodeName(QString::fromStdWString(raw));
        std::error_code statError;
        const fs::file_status status = it->status(statError);
        if (statError)
            continue;
        if (fs::is_directory(status))
            contents.folders.push_back(name);
        else if (fs::is_regular_file(status))
            contents.files.push_back(name);
    }
    if (ec)
        return std::nullopt;
    return contents;
}

RenameResult WindowsFileSystem::renameNoReplace(const QByteArray& oldPath,
                                                const QByteArray& newPath) {
    if (oldPath.contains('\0') || newPath.contains('\0'))
        return RenameResult::Other;
    // Without MOVEFILE_REPLACE_EXISTING, a name that is taken fails the move.
    if (MoveFileExW(wide(oldPath).c_str(), wide(newPath).c_str(), 0))
        return RenameResult::Done;
    return fromLastError(GetLastError());
}

std::optional<FileIdentity> WindowsFileSystem::identify(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0'))
        return std::nullopt;
    // No access asked: only the file's attributes are read. Backup semantics
    // open folders too; the reparse-point flag opens a link itself.
    HANDLE handle = CreateFileW(
        wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{quint64(information.dwVolumeSerialNumber),
                        (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::unique_ptr<FileSystem> makeRealFileSystem(const vorlane::Places& places) {
    return std::make_unique<WindowsFileSystem>(places);
}

} // namespace vorlane::pictarn
