// What became of one rename on the file system, and which file it moved.
#pragma once

#include <QtGlobal>

namespace vorlane::pictarn {

// Which file a name stands for: the same device and inode are the same file,
// whatever it is called now.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

enum class RenameResult {
    Done,
    AlreadyExists, // a file of the new name is there: nothing was replaced
    NotFound,      // the old file is gone
    AccessDenied,
    NameTooLong,
    NotTheSameFile, // the name now stands for another file than the one renamed
    Other,
};

} // namespace vorlane::pictarn
