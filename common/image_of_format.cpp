// Reading a built-in picture with its own decoder only.
#include "common/image_of_format.h"

#include <QImageReader>

namespace vorlane {

QImage imageOfFormat(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace vorlane
