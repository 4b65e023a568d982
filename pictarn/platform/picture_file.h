// Reading a file named as a picture, on each system in its own way.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>

namespace vorlane::pictarn {

// The whole file path names, of at most maxBytes bytes, when it is a regular
// file (a file on a disk): a pipe, a device or a folder named like a picture
// is refused without waiting on it, so that it never blocks the viewer.
std::optional<QByteArray> readPictureFile(const QByteArray& path, std::size_t maxBytes);

} // namespace vorlane::pictarn
