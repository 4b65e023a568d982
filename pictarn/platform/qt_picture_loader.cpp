// The real picture loader.
#include "pictarn/platform/qt_picture_loader.h"

#include "pictarn/rules/jpeg_header.h"
#include "posix/regular_file.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace vorlane::pictarn {

std::optional<LoadedPicture> QtPictureLoader::load(const QByteArray& path, const QSize& bound) {
    // A pipe or a device named like a picture must never block the viewer.
    auto fd = vorlane::posix::openRegularFile(path.toStdString());
    if (!fd)
        return std::nullopt;
    QFile file;
    if (!file.open(fd->get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    fd->release(); // the QFile closes it now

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

} // namespace vorlane::pictarn
