// A picture file read on POSIX: a regular file only, within the bound, without blocking.
#include "pictarn/platform/picture_file.h"
#include "posix/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::pictarn {

std::optional<QByteArray> readPictureFile(const QByteArray& path, std::size_t maxBytes) {
    if (path.contains('\0'))
        return std::nullopt;
    auto fd = vorlane::posix::openRegularFile(path.toStdString());
    if (!fd)
        return std::nullopt;
    // Read straight into the array, sized from the file's own size and left
    // unfilled until read: for a photo, zeroing and copying its megabytes cost
    // more than reading them from the page cache. The size is only a hint (a
    // file may grow or shrink while read): the array grows as needed, and one
    // byte past the bound refuses the file.
    struct stat info {};
    const std::size_t hint =
        ::fstat(fd->get(), &info) == 0 && info.st_size > 0 ? std::size_t(info.st_size) : 0;
    if (hint > maxBytes)
        return std::nullopt;
    QByteArray bytes(qsizetype(std::min(hint, maxBytes) + 1), Qt::Uninitialized);
    std::size_t got = 0;
    for (;;) {
        if (got == std::size_t(bytes.size())) {
            if (got > maxBytes)
                return std::nullopt;
            bytes.resize(qsizetype(std::min(std::max(got * 2, std::size_t(65536)), maxBytes + 1)));
        }
        const ssize_t n = ::read(fd->get(), bytes.data() + got, std::size_t(bytes.size()) - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    if (got > maxBytes)
        return std::nullopt;
    bytes.truncate(qsizetype(got));
    return bytes;
}

} // namespace vorlane::pictarn
