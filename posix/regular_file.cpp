// O_NONBLOCK keeps open() itself from waiting on a FIFO with no writer;
// fstat() then tells what was opened, before a single byte is read.
#include "posix/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace vorlane::posix {
namespace {

FileError openError(int error, FinalLink link) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileError::Missing;
    case ELOOP:
        // With O_NOFOLLOW this is the refused final link; else a loop of links.
        return link == FinalLink::Refuse ? FileError::NotRegularFile : FileError::Unreadable;
    case ENXIO:  // a socket, or a device with nothing behind it
    case ENODEV: // a device with no driver
        return FileError::NotRegularFile;
    default:
        return FileError::Unreadable;
    }
}

} // namespace

FileResult<UniqueFd> openRegularFile(const std::string& path, FinalLink link) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return FileError::Missing;
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (link == FinalLink::Refuse)
        flags |= O_NOFOLLOW;
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd)
        return openError(errno, link);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return FileError::Unreadable;
    if (!S_ISREG(info.st_mode))
        return FileError::NotRegularFile;
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return FileError::Unreadable;
    return fd;
}

FileResult<std::string> readAtMost(int fd, std::size_t maxBytes) {
    struct stat info {};
    // The size is only a hint (a file in /proc says 0; a file may grow or
    // shrink while read), but it turns most large files away before any byte
    // is read, and lets a file be read in one go into a string of its size.
    const std::size_t hint =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (hint > maxBytes)
        return FileError::TooLarge;
    // One byte past the bound is enough to know the file is too large.
    const std::size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    constexpr std::size_t firstGrowth = 16384;
    std::string content(std::min(hint + 1, room), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == content.size()) {
            if (got > maxBytes)
                return FileError::TooLarge;
            content.resize(std::min(std::max(got * 2, firstGrowth), room));
        }
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileError::Unreadable;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes)
        return FileError::TooLarge;
    content.resize(got);
    return content;
}

FileResult<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                        FinalLink link) {
    auto fd = openRegularFile(path, link);
    if (!fd)
        return fd.error();
    return readAtMost(fd->get(), maxBytes);
}

} // namespace vorlane::posix
