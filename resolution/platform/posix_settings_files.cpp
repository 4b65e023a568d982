// Settings files read and replaced with POSIX calls.
#include "resolution/platform/posix_settings_files.h"

#include "posix/regular_file.h"
#include "posix/unique_fd.h"
#include "posix/write_all.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::resolution {
namespace {

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

} // namespace

FileBytes PosixSettingsFiles::read(const std::string& path) {
    auto content = posix::readRegularFile(path, maxSettingsFileBytes, posix::FinalLink::Refuse);
    if (content)
        return {FileState::Read, std::move(*content)};
    return {content.error() == posix::FileError::Missing ? FileState::Missing
                                                         : FileState::Unreadable,
            {}};
}

bool PosixSettingsFiles::replace(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Appended, not prepended: "." + a string makes GCC 12 at -O2 warn of an
    // overlapping copy that cannot happen.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (folder / hidden).string();
    posix::UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd)
        return false;
    // rename() replaces a link by the new file; it never writes through it.
    const bool written = ::fchmod(fd.get(), newFileMode()) == 0 &&
                         posix::writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.close() &&
                         ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; the data is already safe either way.
    posix::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        ::fsync(dir.get());
    return true;
}

} // namespace vorlane::resolution
