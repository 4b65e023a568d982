// Reading a picture built into the program, whose format is known.
#pragma once

#include <QImage>
#include <QString>

namespace vorlane {

// The image at path (a resource), read with the decoder of `format` ("png",
// "xpm") and no other: Qt's guess from the content, which it makes even when
// told the format, would load every image plugin installed. A null image
// when it cannot be read as that format.
QImage imageOfFormat(const QString& path, const char* format);

} // namespace vorlane
