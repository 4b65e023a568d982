// A walk over a JPEG's marker segments up to its first scan.
#include "pictarn/rules/jpeg_header.h"

namespace vorlane::pictarn {
namespace {

constexpr unsigned char markerByte = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char startOfScan = 0xDA;

// The frame markers of sequential coding with one pass over the data
// (baseline, extended Huffman, extended arithmetic).
bool isSequentialFrame(unsigned char marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC9;
}

// Any other frame marker (progressive, lossless, hierarchical); C4, C8 and
// CC are tables and a reserved code, not frames.
bool isOtherFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC &&
           !isSequentialFrame(marker);
}

} // namespace

bool isSingleScanJpeg(const QByteArray& head) {
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(head.at(i)); };
    if (head.size() < 4 || at(0) != markerByte || at(1) != startOfImage)
        return false;
    int frameComponents = 0;
    qsizetype pos = 2;
    while (pos + 1 < head.size()) {
        if (at(pos) != markerByte)
            return false; // the decoder would skip stray bytes; this walk does not guess
        while (pos + 1 < head.size() && at(pos + 1) == markerByte)
            ++pos; // fill bytes
        if (pos + 3 >= head.size())
            return false;
        const unsigned char marker = at(pos + 1);
        const qsizetype length = (qsizetype(at(pos + 2)) << 8) | at(pos + 3);
        const qsizetype body = pos + 4;
        if (length < 2)
            return false;
        if (isOtherFrame(marker))
            return false;
        if (isSequentialFrame(marker)) {
            // precision, height (2), width (2), component count
            if (frameComponents != 0 || body + 5 >= head.size())
                return false;
            frameComponents = at(body + 5);
        } else if (marker == startOfScan) {
            // One scan carries every component: the picture is read in one pass.
            return frameComponents > 0 && body < head.size() && at(body) == frameComponents;
        }
        pos += 2 + length;
    }
    return false;
}

} // namespace vorlane::pictarn
