// The real picture loader.
#include "pictarn/qt_picture_loader.h"

#include "pictarn/jpeg_header.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictarn {
namespace {

// Opens path only when it is a regular file: a pipe or a device named like a
// picture must never block the viewer (O_NONBLOCK keeps open() itself from
// waiting on a pipe with no writer; fstat then rules it out).
int openRegularFile(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return -1;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::optional<LoadedPicture> QtPictureLoader::load(const QString& path, const QSize& bound) {
    const int fd = openRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }

    const QByteArray head = file.read(kJpegHeadBytes);
    if (!file.seek(0))
        return std::nullopt;

    QImageReader reader(&file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMiB);

    const QSize stored = reader.size();
    QSize upright;
    if (stored.isValid()) {
        const qint64 maxPixels = reader.format() == "jpeg" && !isSingleScanJpeg(head)
                                     ? kMaxWholeHeldJpegPixels
                                     : kMaxPixels;
        if (stored.isEmpty() || qint64(stored.width()) * stored.height() > maxPixels)
            return std::nullopt;
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        upright = turned ? stored.transposed() : stored;
        if (bound.isValid() && !bound.isEmpty() &&
            (upright.width() > bound.width() || upright.height() > bound.height())) {
            const double scale = std::max(double(upright.width()) / bound.width(),
                                          double(upright.height()) / bound.height());
            const QSize target(std::max(1, int(std::lround(upright.width() / scale))),
                               std::max(1, int(std::lround(upright.height() / scale))));
            // The decoder scales the picture as stored; the turn comes after.
            reader.setScaledSize(turned ? target.transposed() : target);
        }
    }

    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QSize natural = upright.isValid() ? upright : image.size();
    return LoadedPicture{std::move(image), natural};
}

} // namespace pictarn
