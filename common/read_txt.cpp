// The whole-file reader: one read within the caller's bound, no partial text on failure.
#include "common/read_txt.h"

#include "common/text_decoding.h"
#include "posix/regular_file.h"

#include <QFile>

namespace vorlane {

posix::FileResult<QByteArray> readRequestBytes(const QByteArray& path, std::size_t maxBytes) {
    // Only a regular file is a request file: a FIFO must not freeze the
    // program, nor a device such as /dev/zero be read for ever.
    auto bytes = posix::readRegularFile(path.toStdString(), maxBytes);
    if (!bytes)
        return bytes.error();
    return QByteArray::fromStdString(*bytes);
}

posix::FileResult<QString> ReadTxT(const QString& Chemin, const QString& Fichier,
                                   std::size_t maxBytes) {
    const auto bytes = readRequestBytes(QFile::encodeName(Chemin + Fichier), maxBytes);
    if (!bytes)
        return bytes.error();
    return decodeFileText(*bytes);
}

} // namespace vorlane
