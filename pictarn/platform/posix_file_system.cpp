// The real files-and-folders seam.
#include "pictarn/platform/posix_file_system.h"

#include "pictarn/platform/real_file_system.h"
#include "pictarn/rules/path_rules.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::pictarn {
namespace {

RenameResult fromErrno(int error) {
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        return RenameResult::AlreadyExists;
    case ENOENT:
        return RenameResult::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
        return RenameResult::AccessDenied;
    case ENAMETOOLONG:
        return RenameResult::NameTooLong;
    default:
        return RenameResult::Other;
    }
}

QString driveLabel(const QStorageInfo& volume) {
    const QString root = volume.rootPath();
    if (root == QLatin1String("/"))
        return root;
    const QString name = volume.name();
    return name.isEmpty() ? QDir(root).dirName() : name;
}

} // namespace

PosixFileSystem::PosixFileSystem(const vorlane::Places& places)
    : rootFolder_(places.rootFolder()) {}

std::vector<Drive> PosixFileSystem::drives() {
    // The system's root always follows "c:": in a chroot or a container it
    // need not be in the mount table at all.
    std::vector<Drive> result{{QStringLiteral("c:"), rootFolder_}, {QStringLiteral("/"), "/"}};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.rootPath() == QLatin1String("/") ||
            !isBrowsableMount(volume.rootPath()))
            continue;
        // Bind mounts of single files (as containers have) are no drives.
        if (!QFileInfo(volume.rootPath()).isDir())
            continue;
        result.push_back({driveLabel(volume), QFile::encodeName(volume.rootPath())});
    }
    return result;
}

std::optional<FolderContents> PosixFileSystem::listFolder(const QByteArray& folder) {
    namespace fs = std::filesystem;
    if (folder.contains('\0'))
        return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder.toStdString()), ec);
    if (ec)
        return std::nullopt;
    FolderContents contents;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return std::nullopt;
        const std::string raw = it->path().filename().native();
        if (raw.empty() || raw.front() == '.')
            continue;
        const QByteArray name = QByteArray::fromStdString(raw);
        std::error_code statError;
        const fs::file_status status = it->status(statError); // follows links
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

std::optional<FileIdentity> PosixFileSystem::identify(const QByteArray& path) {
    struct stat status {};
    if (path.isEmpty() || path.contains('\0') || ::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

RenameResult renameByLink(const QByteArray& oldPath, const QByteArray& newPath) {
    if (::link(oldPath.constData(), newPath.constData()) != 0)
        return fromErrno(errno);
    if (::unlink(oldPath.constData()) != 0) {
        const int error = errno;
        ::unlink(newPath.constData()); // the old name still holds the file
        return fromErrno(error);
    }
    return RenameResult::Done;
}

RenameResult PosixFileSystem::renameNoReplace(const QByteArray& oldPath,
                                              const QByteArray& newPath) {
    if (oldPath.contains('\0') || newPath.contains('\0'))
        return RenameResult::Other;
    if (::renameat2(AT_FDCWD, oldPath.constData(), AT_FDCWD, newPath.constData(),
                    RENAME_NOREPLACE) == 0)
        return RenameResult::Done;
    const int error = errno;
    // Some file systems (older network and FUSE ones) do not know the flag.
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        return renameByLink(oldPath, newPath);
    return fromErrno(error);
}

std::unique_ptr<FileSystem> makeRealFileSystem(const vorlane::Places& places) {
    return std::make_unique<PosixFileSystem>(places);
}

} // namespace vorlane::pictarn
