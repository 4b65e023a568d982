// The real files-and-folders seam.
#include "pictarn/platform/posix_file_system.h"

#include "pictarn/platform/real_file_system.h"
#include "pictarn/rules/path_rules.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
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
    if (folder.isEmpty() || folder.contains('\0'))
        return std::nullopt;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir)
        return std::nullopt;
    FolderContents contents;
    const int dirFd = ::dirfd(dir.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                return std::nullopt;
            break;
        }
        if (entry->d_name[0] == '.' || entry->d_name[0] == '\0')
            continue;
        // The type readdir gives spares a stat per name; links are followed
        // and a type the folder's file system does not give is asked for.
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(dirFd, entry->d_name, &status, 0) != 0)
                continue;
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR)
            contents.folders.push_back(QByteArray(entry->d_name));
        else if (type == DT_REG)
            contents.files.push_back(QByteArray(entry->d_name));
    }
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
