// O_TMPFILE | O_EXCL: an unnamed inode in the folder's file system that
// linkat() may not give a name later; memfd_create() where that is refused.
#include "posix/anonymous_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace vorlane::posix {

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

UniqueFd createAnonymousFile(const std::string& folder, const char* label) {
    UniqueFd file(::open(folder.c_str(), O_TMPFILE | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
    if (file)
        return file;
    file.reset(::memfd_create(label, MFD_CLOEXEC));
    // A memory file starts with mode 0777, and reopening it through /proc
    // checks that mode as for any file: it gets the mode of the file it
    // stands in for.
    if (file && ::fchmod(file.get(), 0600) != 0)
        file.reset();
    return file;
}

} // namespace vorlane::posix
