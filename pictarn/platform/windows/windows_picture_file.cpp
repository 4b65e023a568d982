// A picture file read on Windows: a file on a disk only, by its UTF-16 name, within the bound.
#include "pictarn/platform/picture_file.h"
#include "pictarn/platform/windows/utf16_names.h"
#include "windows/regular_file.h"

namespace vorlane::pictarn {

std::optional<QByteArray> readPictureFile(const QByteArray& path, std::size_t maxBytes) {
    auto read = win32::readRegularFile(wideName(path), maxBytes);
    if (!read)
        return std::nullopt;
    return QByteArray::fromStdString(*read);
}

} // namespace vorlane::pictarn
