// The whole-file reader: one read, no partial text on failure.
#include "common/read_txt.h"

#include "common/text_decoding.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a regular file is a request file. Opening without blocking and
// checking what was opened keeps a FIFO from freezing the program and a
// device such as /dev/zero from being read for ever.
std::optional<QByteArray> readRegularFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QByteArray data;
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                data.append(buffer, n);
        if (n == 0)
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::optional<QString> ReadTxT(const QString& Chemin, const QString& Fichier) {
    const auto bytes = readRegularFile(Chemin + Fichier);
    if (!bytes)
        return std::nullopt;
    return vorlane::decodeFileText(*bytes);
}
