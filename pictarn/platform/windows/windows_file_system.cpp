// The files-and-folders seam on Windows, by UTF-16 names throughout.
#include "pictarn/platform/windows/windows_file_system.h"

#include "pictarn/platform/real_file_system.h"
#include "pictarn/platform/windows/utf16_names.h"

#include <filesystem>
#include <optional>
#include <string>
#include <windows.h>

namespace vorlane::pictarn {
namespace {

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

std::optional<FileIdentity> identityOf(const std::wstring& path) {
    // No access asked: only the file's attributes are read. Backup semantics
    // open folders too; the reparse-point flag opens a link itself.
    HANDLE handle = CreateFileW(
        path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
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

bool differInCaseOnly(const std::wstring& a, const std::wstring& b) {
    return a != b && CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// from's name becomes to's, which differs in letter case only: through a
// free hidden name of the same folder, so that no step can replace a file.
RenameResult renameCaseOnly(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path step =
            from.parent_path() /
            (L"." + from.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) +
             L"." + std::to_wstring(attempt) + L".renommage");
        if (!MoveFileExW(from.c_str(), step.c_str(), 0)) {
            const DWORD error = GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                continue;
            return fromLastError(error);
        }
        if (MoveFileExW(step.c_str(), to.c_str(), 0))
            return RenameResult::Done;
        const DWORD error = GetLastError();
        MoveFileExW(step.c_str(), from.c_str(), 0); // the file keeps its old name
        return fromLastError(error);
    }
    return RenameResult::Other;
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
        result.push_back({root.left(2).toLower(), nameBytes(root.left(2) + QLatin1Char('/'))});
    }
    return result;
}

std::optional<FolderContents> WindowsFileSystem::listFolder(const QByteArray& folder) {
    namespace fs = std::filesystem;
    if (folder.contains('\0'))
        return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(fs::path(wideName(folder)), ec);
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
        const QByteArray name = nameBytes(QString::fromStdWString(raw));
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
    namespace fs = std::filesystem;
    if (oldPath.contains('\0') || newPath.contains('\0'))
        return RenameResult::Other;
    // A rename stays in its folder: "\\" separates folders here too, and
    // "name:stream" names a stream of another file.
    const fs::path from = fs::path(wideName(oldPath)).lexically_normal();
    const fs::path to = fs::path(wideName(newPath)).lexically_normal();
    if (from.parent_path() != to.parent_path() ||
        to.filename().wstring().find(L':') != std::wstring::npos)
        return RenameResult::Other;
    // The file system is blind to case: a new name that differs from the old
    // in letter case alone names the file itself, whose case Wine's
    // MoveFileExW leaves as it was. Another file of that name is never replaced.
    if (differInCaseOnly(from.filename().wstring(), to.filename().wstring())) {
        const auto file = identityOf(from.wstring());
        if (file && file == identityOf(to.wstring()))
            return renameCaseOnly(from, to);
    }
    // Without MOVEFILE_REPLACE_EXISTING, a name that is taken fails the move.
    if (MoveFileExW(from.c_str(), to.c_str(), 0))
        return RenameResult::Done;
    return fromLastError(GetLastError());
}

std::optional<FileIdentity> WindowsFileSystem::identify(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0'))
        return std::nullopt;
    return identityOf(wideName(path));
}

std::unique_ptr<FileSystem> makeRealFileSystem(const vorlane::Places& places) {
    return std::make_unique<WindowsFileSystem>(places);
}

} // namespace vorlane::pictarn
