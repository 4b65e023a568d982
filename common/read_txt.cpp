// The whole-file reader: one read, no partial text on failure.
#include "common/read_txt.h"

#include "common/text_decoding.h"
#include "posix/regular_file.h"

#include <QFile>
#include <limits>

std::optional<QString> ReadTxT(const QString& Chemin, const QString& Fichier) {
    // Only a regular file is a request file: a FIFO must not freeze the
    // program, nor a device such as /dev/zero be read for ever.
    const auto bytes = vorlane::posix::readRegularFile(
        QFile::encodeName(Chemin + Fichier).toStdString(), std::numeric_limits<std::size_t>::max());
    if (!bytes)
        return std::nullopt;
    return vorlane::decodeFileText(QByteArray::fromStdString(*bytes));
}
