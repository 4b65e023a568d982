// The picture-loading seam of the viewer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace vorlane::pictarn {

struct LoadedPicture {
    QImage image;      // upright, possibly decoded smaller than its natural size
    QSize naturalSize; // upright size in pixels, as the file holds it
};

class PictureLoader {
public:
    virtual ~PictureLoader() = default;

    // Loads the picture at path (bytes, as the file system names it),
    // decoded no larger than needed to fill bound (device pixels) with its
    // proportions kept. Nothing when path names no regular file or no
    // picture that can be decoded within the limits.
    virtual std::optional<LoadedPicture> load(const QByteArray& path, const QSize& bound) = 0;
};

} // namespace vorlane::pictarn
