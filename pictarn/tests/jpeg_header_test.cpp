// The JPEG header walk, the scan count and the decode bounds on files the encoder writes and on
// damaged ones.
#include "pictarn/rules/jpeg_header.h"
#include "pictarn/rules/picture_bounds.h"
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

namespace {

TEST(PictureBounds, OnlyJpegAndBmpContentIsAPictureFormat) {
    EXPECT_EQ(pictureFormatOf(encode(filled(4, 4, Qt::red), "JPEG")), PictureFormat::Jpeg);
    EXPECT_EQ(pictureFormatOf(encode(filled(4, 4, Qt::red), "BMP")), PictureFormat::Bmp);
    for (const QByteArray& other :
         {encode(filled(4, 4, Qt::red), "PNG"), QByteArray("<svg xmlns='...'/>"),
          QByteArray("GIF89a"), QByteArray("BM"), QByteArray()})
        EXPECT_FALSE(pictureFormatOf(other)) << other.left(8).toHex().toStdString();
}

TEST(PictureBounds, TheWalkCountsEveryScanOfTheFile) {
    const QByteArray baseline = encode(gradient(64, 48), "JPEG");
    const QByteArray progressive = encodeProgressive(gradient(64, 48));
    const auto one = jpegLayout(baseline);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->scans, 1);
    EXPECT_TRUE(one->singleScan);
    EXPECT_EQ(one->size, QSize(64, 48));
    EXPECT_EQ(one->components, 3);
    const auto some = jpegLayout(progressive);
    ASSERT_TRUE(some);
    EXPECT_GT(some->scans, 1);
    EXPECT_FALSE(some->singleScan);
    const auto more = jpegLayout(withRepeatedLastScan(progressive, 40));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->scans, some->scans + 40);
    // Counted no further than one past the bound, however many there are.
    const auto many = jpegLayout(withRepeatedLastScan(progressive, 5000));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->scans, maxJpegScans + 1);
    EXPECT_FALSE(jpegLayout(baseline.left(10)));

    // Inside the coded data, stuffed zeros, restart markers and a 0xFF just
    // before the end are data; the next real marker starts a segment.
    const qsizetype end = baseline.lastIndexOf("\xFF\xD9");
    ASSERT_GT(end, 0);
    const QByteArray repeatedScan = progressive.mid(progressive.lastIndexOf("\xFF\xDA"));
    const struct {
        const char* name;
        QByteArray file;
        int scans;
    } cases[] = {
        {"stuffed and restart",
         baseline.left(end) + QByteArray("\xFF\x00\xFF\xD0\x12\xFF\xD7", 7) + baseline.mid(end), 1},
        {"0xFF last", baseline.left(end) + QByteArray("\xFF", 1), 1},
        {"a scan after them", baseline.left(end) + QByteArray("\xFF\x00\xFF\xD3", 4) + repeatedScan,
         2},
    };
    for (const auto& c : cases) {
        const auto layout = jpegLayout(c.file);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->scans, c.scans) << c.name;
    }
}

TEST(PictureBounds, DecodeMemoryCountsWhatTheDecoderHolds) {
    JpegLayout single;
    single.singleScan = true;
    single.components = 3;
    JpegLayout progressive = single;
    progressive.singleScan = false;
    // A one-scan JPEG decodes at 1/8 of 8000 x 8000: 1000 x 1000.
    EXPECT_EQ(decodeBytes(PictureFormat::Jpeg, {8000, 8000}, {800, 800}, single),
              1000 * 1000 * 4 + 800 * 800 * 4);
    // A progressive one holds every coefficient first.
    EXPECT_EQ(decodeBytes(PictureFormat::Jpeg, {8000, 8000}, {800, 800}, progressive),
              qint64(8000) * 8000 * 3 * 2 + 1000 * 1000 * 4 + 800 * 800 * 4);
    // A BMP is decoded whole.
    EXPECT_EQ(decodeBytes(PictureFormat::Bmp, {11585, 11585}, {800, 800}, std::nullopt),
              qint64(11585) * 11585 * 4 + 800 * 800 * 4);
    EXPECT_GT(decodeBytes(PictureFormat::Bmp, {11585, 11585}, {800, 800}, std::nullopt),
              maxDecodeBytes);
}

} // namespace
