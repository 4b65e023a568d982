// The files-and-folders seam of the viewer and the renamer.
#pragma once

#include "pictarn/rename_result.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vorlane::pictarn {

struct Drive {
    QString label; // short name the drive list shows
    QString path;  // the folder the folder list moves to
};

struct FolderContents {
    QStringList files;   // names of the regular files, unsorted
    QStringList folders; // names of the subfolders, unsorted
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The root folder first, then the mounted file systems a user browses.
    virtual std::vector<Drive> drives() = 0;

    // Nothing when the folder cannot be read. Hidden entries (a leading dot)
    // are left out, as are sockets, pipes and devices.
    virtual std::optional<FolderContents> listFolder(const QString& folder) = 0;

    // Moves from to to; never replaces a file that is already there.
    virtual RenameResult renameNoReplace(const QString& from, const QString& to) = 0;
};

} // namespace vorlane::pictarn
