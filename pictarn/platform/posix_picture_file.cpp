// A picture file read on POSIX: a regular file only, within the bound, without blocking.
#include "pictarn/platform/picture_file.h"
#include "posix/regular_file.h"

namespace vorlane::pictarn {

std::optional<QByteArray> readPictureFile(const QByteArray& path, std::size_t maxBytes) {
    if (path.contains('\0'))
        return std::nullopt;
    auto read = vorlane::posix::readRegularFile(path.toStdString(), maxBytes);
    if (!read)
        return std::nullopt;
    return QByteArray::fromStdString(*read);
}

} // namespace vorlane::pictarn
