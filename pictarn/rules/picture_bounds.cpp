// The formats the viewer decodes, the JPEG scan walk and the memory estimate.
#include "pictarn/rules/picture_bounds.h"

#include "pictarn/rules/jpeg_header.h"

#include <cstring>

namespace vorlane::pictarn {
namespace {

constexpr unsigned char marker = 0xFF;
constexpr unsigned char startOfScan = 0xDA;
constexpr unsigned char endOfImage = 0xD9;

bool isFrame(unsigned char code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// Markers that stand alone, without a length: restart markers, start of image
// and the temporary marker.
bool standsAlone(unsigned char code) {
    return (code >= 0xD0 && code <= 0xD8) || code == 0x01;
}

} // namespace

std::optional<PictureFormat> pictureFormatOf(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (head.startsWith("BM") && head.size() >= 26)
        return PictureFormat::Bmp;
    return std::nullopt;
}

std::optional<JpegLayout> jpegLayout(const QByteArray& file) {
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(file.at(i)); };
    if (file.size() < 4 || at(0) != marker || at(1) != 0xD8)
        return std::nullopt;
    JpegLayout layout;
    bool haveFrame = false;
    qsizetype pos = 2;
    while (pos + 1 < file.size() && layout.scans <= maxJpegScans) {
        if (at(pos) != marker) {
            ++pos; // stray bytes between segments, which the decoder skips too
            continue;
        }
        const unsigned char code = at(pos + 1);
        if (code == marker) {
            ++pos; // fill byte
            continue;
        }
        if (code == endOfImage)
            break;
        if (standsAlone(code)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= file.size())
            break;
        const qsizetype length = (qsizetype(at(pos + 2)) << 8) | at(pos + 3);
        if (length < 2)
            break;
        const qsizetype body = pos + 4;
        if (isFrame(code) && !haveFrame) {
            if (body + 5 >= file.size())
                return std::nullopt;
            layout.size = QSize((int(at(body + 3)) << 8) | at(body + 4),
                                (int(at(body + 1)) << 8) | at(body + 2));
            layout.components = at(body + 5);
            haveFrame = true;
        }
        pos += 2 + length;
        if (code != startOfScan)
            continue;
        if (!haveFrame)
            return std::nullopt;
        ++layout.scans;
        // The coded data runs to the next marker that is not a stuffed zero
        // or a restart marker. A photo holds megabytes of it: memchr finds
        // each 0xFF in it far faster than a loop over every byte.
        while (pos + 1 < file.size()) {
            const void* found =
                std::memchr(file.constData() + pos, marker, std::size_t(file.size() - pos));
            if (!found) {
                pos = file.size();
                break;
            }
            pos = static_cast<const char*>(found) - file.constData();
            if (pos + 1 < file.size() && at(pos + 1) != 0 &&
                !(at(pos + 1) >= 0xD0 && at(pos + 1) <= 0xD7))
                break;
            ++pos;
        }
    }
    if (!haveFrame)
        return std::nullopt;
    layout.singleScan = isSingleScanJpeg(file.left(256 * 1024));
    return layout;
}

qint64 decodeBytes(PictureFormat format, QSize stored, QSize target,
                   const std::optional<JpegLayout>& jpeg) {
    const qint64 pixels = qint64(stored.width()) * stored.height();
    const qint64 shown = qint64(target.width()) * target.height() * 4;
    if (format == PictureFormat::Bmp)
        return pixels * 4 + shown;
    // The decoder reads at the smallest of its scales that still covers target.
    int scale = 8;
    while (scale > 1 &&
           (stored.width() / scale < target.width() || stored.height() / scale < target.height()))
        scale /= 2;
    const qint64 output =
        qint64((stored.width() + scale - 1) / scale) * ((stored.height() + scale - 1) / scale) * 4;
    const qint64 held = jpeg && !jpeg->singleScan ? pixels * std::max(1, jpeg->components) * 2 : 0;
    return held + output + shown;
}

} // namespace vorlane::pictarn
