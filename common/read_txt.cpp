// The whole-file reader: one read, no partial text on failure.
#include "common/read_txt.h"

#include "common/regular_file.h"
#include "common/text_decoding.h"

#include <QFile>
#include <unistd.h>

std::optional<QString> ReadTxT(const QString& Chemin, const QString& Fichier) {
    // Only a regular file is a request file: a FIFO must not freeze the
    // program, nor a device such as /dev/zero be read for ever.
    const int fd = vorlane::openRegularFile(Chemin + Fichier);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return vorlane::decodeFileText(bytes);
}
