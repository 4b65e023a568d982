// Pictures the tests write themselves: plain JPEG and BMP files, an EXIF
// orientation tag, and headers that claim absurd sizes.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>

namespace vorlane::pictarn::testing {

inline QByteArray encode(const QImage& image, const char* format, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline QImage filled(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Left half one colour, right half another: shows which way a picture turned.
inline QImage halves(int width, int height, const QColor& left, const QColor& right) {
    QImage image = filled(width, height, left);
    QPainter(&image).fillRect(width / 2, 0, width - width / 2, height, right);
    return image;
}

// Removes the folder by the bytes of its entries' names: QTemporaryDir
// decodes them and cannot remove a file whose name is not UTF-8.
inline void removeByBytes(const QTemporaryDir& dir) {
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString(), ignored);
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A JPEG with an EXIF block whose only tag is the orientation (6: the
// picture must be turned a quarter clockwise to stand upright).
inline QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation) {
    QByteArray app1 = QByteArray::fromHex("ffe10022") + QByteArray("Exif\0\0", 6) +
                      QByteArray::fromHex("4d4d002a00000008"      // big-endian TIFF, IFD at 8
                                          "0001"                  // one entry
                                          "011200030000000100") + // orientation, SHORT, 1
                      QByteArray(1, char(orientation)) +
                      QByteArray::fromHex("0000") + QByteArray::fromHex("00000000"); // no next IFD
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// The same picture coded progressively: a scan per pass, not one in all.
inline QByteArray encodeProgressive(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// Something for a decoder to work on: colours changing across the picture.
inline QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xff));
    return image;
}

// A JPEG whose frame header (baseline or progressive) claims width x height
// (the data stays small).
inline QByteArray withFrameSize(QByteArray jpeg, quint16 width, quint16 height) {
    int sof = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    if (sof < 0)
        sof = jpeg.indexOf(QByteArray::fromHex("ffc2"));
    if (sof < 0)
        return {};
    // FFC0, length (2), precision (1), height (2), width (2)
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xff);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xff);
    return jpeg;
}

// A progressive JPEG whose last scan comes again and again before its end:
// each repeat is one more pass of the decoder over the whole picture.
inline QByteArray withRepeatedLastScan(const QByteArray& progressive, int repeats) {
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray::fromHex("ffda"));
    const qsizetype end = progressive.lastIndexOf(QByteArray::fromHex("ffd9"));
    if (lastScan < 0 || end < lastScan)
        return {};
    const QByteArray scan = progressive.mid(lastScan, end - lastScan);
    return progressive.left(end) + scan.repeated(repeats) + progressive.mid(end);
}

// A 24-bit BMP header that claims width x height and holds no pixels.
inline QByteArray bmpHeaderOnly(qint32 width, qint32 height) {
    QByteArray b;
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&](quint16 v) {
        b.append(char(v & 0xff));
        b.append(char(v >> 8));
    };
    b.append("BM");
    put32(54);
    put32(0);
    put32(54);
    put32(40);
    put32(quint32(width));
    put32(quint32(height));
    put16(1);
    put16(24);
    put32(0);
    put32(0);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    return b;
}

} // namespace vorlane::pictarn::testing
