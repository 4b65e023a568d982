// O_NONBLOCK keeps open() itself from waiting on a FIFO with no writer;
// fstat() then tells what was opened, before a single byte is read.
#include "posix/regular_file.h"

#include <cerrno>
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
    // The size is only a hint (a file in /proc says 0; a file may grow while
    // read), but it turns most large files away before any byte is read.
    if (::fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<unsigned long long>(info.st_size) > maxBytes)
        return FileError::TooLarge;
    std::string content;
    char buffer[16384];
    for (;;) {
        // One byte past the bound is enough to know the file is too large.
        const std::size_t left = maxBytes - content.size();
        const std::size_t want = left < sizeof buffer ? left + 1 : sizeof buffer;
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileError::Unreadable;
        if (n == 0)
            return content;
        if (static_cast<std::size_t>(n) > left)
            return FileError::TooLarge;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

FileResult<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                        FinalLink link) {
    auto fd = openRegularFile(path, link);
    if (!fd)
        return fd.error();
    return readAtMost(fd->get(), maxBytes);
}

} // namespace vorlane::posix
