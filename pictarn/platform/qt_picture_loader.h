// Pictures read with QImageReader's JPEG and BMP decoders only: EXIF orientation, decode at
// display size, scan and memory bounds.
#pragma once

#include "pictarn/platform/picture_loader.h"

namespace vorlane::pictarn {

class QtPictureLoader final : public PictureLoader {
public:
    // Pictures with more pixels than this are refused from their header alone.
    static constexpr qint64 maxPixels = 400'000'000;
    // Ceiling of one decoded image, in MiB (QImageReader::setAllocationLimit).
    static constexpr int allocationLimitMiB = 512;

    // Thread-safe: it keeps no state, and may load on any thread.
    std::optional<LoadedPicture> load(const QByteArray& path, const QSize& bound) override;
};

} // namespace vorlane::pictarn
