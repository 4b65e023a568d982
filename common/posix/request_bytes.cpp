// The request files' bytes on POSIX: a regular file only, within the bound.
#include "common/read_txt.h"
#include "posix/regular_file.h"

namespace vorlane {

posix::FileResult<QByteArray> readRequestBytes(const QByteArray& path, std::size_t maxBytes) {
    // Only a regular file is a request file: a FIFO must not freeze the
    // program, nor a device such as /dev/zero be read for ever.
    auto bytes = posix::readRegularFile(path.toStdString(), maxBytes);
    if (!bytes)
        return bytes.error();
    return QByteArray::fromStdString(*bytes);
}

} // namespace vorlane
