// Files that have no name, for data that must be complete before anyone reads it.
#pragma once

#include "posix/unique_fd.h"

#include <string>

namespace vorlane::posix {

// The folder for temporary files: $TMPDIR when it is set and not empty, else /tmp.
std::string temporaryFolder();

// A new, empty file, open for reading and writing (close-on-exec), that has no
// name anywhere and cannot be given one, so that no other process can open it;
// its space is freed when the last descriptor on it closes. Made with O_TMPFILE
// in `folder`, mode 0600. Where that is refused (a file system without
// O_TMPFILE, a missing or unwritable folder), a memory file (memfd) labelled
// `label`, also mode 0600. Invalid, with errno set, when neither can be made.
UniqueFd createAnonymousFile(const std::string& folder, const char* label);

} // namespace vorlane::posix
