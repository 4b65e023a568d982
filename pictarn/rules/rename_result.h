// What became of one rename on the file system.
#pragma once

namespace vorlane::pictarn {

enum class RenameResult {
    Done,
    AlreadyExists, // a file of the new name is there: nothing was replaced
    NotFound,      // the old file is gone
    AccessDenied,
    NameTooLong,
    Other,
};

} // namespace vorlane::pictarn
