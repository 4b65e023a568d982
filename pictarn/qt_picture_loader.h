// Pictures read with QImageReader: EXIF orientation, decode at display size, size guards.
#pragma once

#include "pictarn/picture_loader.h"

namespace pictarn {

class QtPictureLoader final : public PictureLoader {
public:
    // Pictures with more pixels than this are refused from their header alone.
    static constexpr qint64 kMaxPixels = 400'000'000;
    // Ceiling of one decoded image, in MiB (QImageReader::setAllocationLimit).
    static constexpr int kAllocationLimitMiB = 512;

    std::optional<LoadedPicture> load(const QString& path, const QSize& bound) override;
};

} // namespace pictarn
