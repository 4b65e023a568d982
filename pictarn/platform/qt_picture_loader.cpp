// The real picture loader.
#include "pictarn/platform/qt_picture_loader.h"

#include "pictarn/platform/picture_file.h"
#include "pictarn/rules/picture_bounds.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace vorlane::pictarn {

std::optional<LoadedPicture> QtPictureLoader::load(const QByteArray& path, const QSize& bound) {
    // Read whole, within its bound: a pipe or a device named like a picture
    // is refused without blocking, and the scans are counted before any
    // decoder runs.
    std::optional<QByteArray> read = readPictureFile(path, maxPictureFileBytes);
    if (!read)
        return std::nullopt;
    QByteArray data = std::move(*read);

    const std::optional<PictureFormat> format = pictureFormatOf(data.left(64));
    if (!format)
        return std::nullopt;
    std::optional<JpegLayout> jpeg;
    if (*format == PictureFormat::Jpeg) {
        jpeg = jpegLayout(data);
        if (!jpeg || jpeg->scans > maxJpegScans)
            return std::nullopt;
    }

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Only the decoder of the format the content shows: never one that Qt
    // would pick from the content on its own.
    QImageReader reader(&buffer, *format == PictureFormat::Jpeg ? "jpeg" : "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMiB);

    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty() ||
        qint64(stored.width()) * stored.height() > maxPixels)
        return std::nullopt;
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    QSize target = upright;
    if (bound.isValid() && !bound.isEmpty() &&
        (upright.width() > bound.width() || upright.height() > bound.height())) {
        const double scale = std::max(double(upright.width()) / bound.width(),
                                      double(upright.height()) / bound.height());
        target = QSize(std::max(1, int(std::lround(upright.width() / scale))),
                       std::max(1, int(std::lround(upright.height() / scale))));
    }
    if (decodeBytes(*format, stored, turned ? target.transposed() : target, jpeg) > maxDecodeBytes)
        return std::nullopt;
    if (target != upright)
        reader.setScaledSize(turned ? target.transposed()
                                    : target); // scaled as stored, then turned

    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return LoadedPicture{std::move(image), upright};
}

} // namespace vorlane::pictarn
