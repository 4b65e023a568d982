// Pictures read with QImageReader: EXIF orientation, decode at display size, size guards.
#pragma once

#include "pictarn/platform/picture_loader.h"

namespace vorlane::pictarn {

class QtPictureLoader final : public PictureLoader {
public:
    // Pictures with more pixels than this are refused from their header alone.
    static constexpr qint64 kMaxPixels = 400'000'000;
    // The same for JPEGs the decoder must hold whole (progressive ones, for
    // instance): some two bytes a pixel and component, which the allocation
    // limit below does not see.
    static constexpr qint64 kMaxWholeHeldJpegPixels = 100'000'000;
    // How much of a file is searched for a JPEG's first scan.
    static constexpr qint64 kJpegHeadBytes = 256 * 1024;
    // Ceiling of one decoded image, in MiB (QImageReader::setAllocationLimit).
    static constexpr int kAllocationLimitMiB = 512;

    std::optional<LoadedPicture> load(const QByteArray& path, const QSize& bound) override;
};

} // namespace vorlane::pictarn
