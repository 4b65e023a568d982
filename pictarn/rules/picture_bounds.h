// Which pictures the viewer decodes at all: the two formats it means, and the
// scan and memory bounds a file must keep whatever its header claims.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QtGlobal>
#include <optional>

namespace vorlane::pictarn {

enum class PictureFormat { Jpeg, Bmp };

// The format the first bytes of a file show; nothing for any other format,
// whatever the file is named: only the JPEG and BMP decoders ever run.
std::optional<PictureFormat> pictureFormatOf(const QByteArray& head);

// A picture file is read whole before it is decoded, and no larger than this.
inline constexpr qint64 maxPictureFileBytes = 128 * 1024 * 1024;

// Cameras write one scan (or one per component), editors and encoders at most
// a few dozen for a progressive file; each scan is another pass of the
// decoder over the whole picture, so a file with more is no picture to show.
inline constexpr int maxJpegScans = 100;

// What decoding one picture may hold in memory at once.
inline constexpr qint64 maxDecodeBytes = 384 * 1024 * 1024;

struct JpegLayout {
    QSize size;              // as the frame header says
    int components = 0;      // colour components of the frame
    bool singleScan = false; // one interleaved sequential scan (see isSingleScanJpeg)
    int scans = 0;           // start-of-scan markers, counted up to maxJpegScans + 1
};

// The frame and the scans of a whole JPEG file; nothing when no frame header
// comes before the first scan.
std::optional<JpegLayout> jpegLayout(const QByteArray& file);

// The memory decoding a picture of the stored size takes when it is asked for
// target (its size as shown, no larger than stored): the decoder's output at
// the nearest scale it decodes at (JPEG: 1/1, 1/2, 1/4, 1/8; BMP: always
// whole) at four bytes a pixel, the scaled copy, and for a JPEG that is not
// read in one scan the coefficients it holds (two bytes a pixel and component).
qint64 decodeBytes(PictureFormat format, QSize stored, QSize target,
                   const std::optional<JpegLayout>& jpeg);

} // namespace vorlane::pictarn
