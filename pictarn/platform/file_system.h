// The files-and-folders seam of the viewer and the renamer.
#pragma once

#include "pictarn/rules/rename_result.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace vorlane::pictarn {

// Names and paths are the system's bytes, whatever their encoding.
struct Drive {
    QString label;   // short name the drive list shows
    QByteArray path; // the folder the folder list moves to
};

struct FolderContents {
    QByteArrayList files;   // names of the regular files, unsorted
    QByteArrayList folders; // names of the subfolders, unsorted
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The root folder first, then the mounted file systems a user browses.
    virtual std::vector<Drive> drives() = 0;

    // Nothing when the folder cannot be read. Hidden entries (a leading dot)
    // are left out, as are sockets, pipes and devices.
    virtual std::optional<FolderContents> listFolder(const QByteArray& folder) = 0;

    // Moves from to to; never replaces a file that is already there.
    virtual RenameResult renameNoReplace(const QByteArray& from, const QByteArray& to) = 0;

    // The file path names itself (a link is not followed); nothing when it
    // names none. Safe to call from any thread, like the calls above.
    virtual std::optional<FileIdentity> identify(const QByteArray& path) = 0;

    // Whether two names that differ in letter case alone are one name here.
    virtual bool caseBlindNames() const = 0;
};

} // namespace vorlane::pictarn
