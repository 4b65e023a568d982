// The request files' bytes on Windows: a file on a disk only, within the bound.
#include "common/read_txt.h"
#include "windows/regular_file.h"

#include <QString>

namespace vorlane {

posix::FileResult<QByteArray> readRequestBytes(const QByteArray& path, std::size_t maxBytes) {
    // The name goes to the wide call: Windows names files in UTF-16, and a
    // path's bytes are its UTF-8 form here. A pipe must not freeze the
    // program, nor a device be read for ever.
    auto bytes = win32::readRegularFile(QString::fromUtf8(path).toStdWString(), maxBytes);
    if (!bytes)
        return bytes.error();
    return QByteArray::fromStdString(*bytes);
}

} // namespace vorlane
