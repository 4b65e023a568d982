// The JPEG header walk on files the encoder writes and on damaged headers.
#include "pictarn/rules/jpeg_header.h"
#include "pictarn/tests/test_pictures.h"

#include <gtest/gtest.h>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;

namespace {

TEST(JpegHeader, TellsSingleScanFilesFromThoseHeldWhole) {
    const QImage colour = gradient(64, 48);
    const QByteArray baseline = encode(colour, "JPEG");
    const QByteArray grey = encode(colour.convertToFormat(QImage::Format_Grayscale8), "JPEG");
    const QByteArray progressive = encodeProgressive(colour);
    // The same baseline file with its first scan carrying one component of three.
    QByteArray separateScans = baseline;
    const int sos = separateScans.indexOf(QByteArray::fromHex("ffda"));
    ASSERT_GT(sos, 0);
    separateScans[sos + 4] = 1;
    // Fill bytes before a marker are allowed.
    const QByteArray filled = baseline.left(2) + QByteArray(3, char(0xff)) + baseline.mid(2);
    // Extended sequential (SOF1): the baseline file's frame marker changed
    // from C0 to C1, which an 8-bit Huffman-coded frame may carry as well.
    QByteArray extended = baseline;
    const int sof = extended.indexOf(QByteArray::fromHex("ffc0"));
    ASSERT_GT(sof, 0);
    extended[sof + 1] = char(0xc1);
    // A stray byte between segments the decoder would skip with a warning.
    const QByteArray stray = baseline.left(2) + QByteArray(1, 'x') + baseline.mid(2);

    const std::pair<const char*, QByteArray> single[] = {{"baseline", baseline},
                                                         {"grey", grey},
                                                         {"fill bytes", filled},
                                                         {"extended (SOF1)", extended}};
    for (const auto& [label, bytes] : single)
        EXPECT_TRUE(isSingleScanJpeg(bytes)) << label;

    const std::pair<const char*, QByteArray> whole[] = {
        {"progressive", progressive},
        {"separate scans", separateScans},
        {"stray byte", stray},
        {"ends before the first scan", baseline.left(sos)},
        {"ends inside the frame header", baseline.left(baseline.indexOf("\xff\xc0") + 6)},
        {"no frame before the scan", baseline.left(2) + baseline.mid(sos)},
        {"segment length below two", baseline.left(2) + QByteArray::fromHex("ffe00001")},
        {"not a JPEG", encode(colour, "BMP")},
        {"empty", QByteArray()},
    };
    for (const auto& [label, bytes] : whole)
        EXPECT_FALSE(isSingleScanJpeg(bytes)) << label;
}

} // namespace
