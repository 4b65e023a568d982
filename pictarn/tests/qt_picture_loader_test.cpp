// The real picture loader: formats, EXIF orientation, decode at display size, refusals.
#include "pictarn/platform/qt_picture_loader.h"
#include "pictarn/rules/picture_bounds.h"
#include "pictarn/tests/test_pictures.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorlane::pictarn;
using namespace vorlane::pictarn::testing;

namespace {

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

class QtPictureLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { removeByBytes(dir); }
    QString path(const char* name) const { return dir.path() + "/" + name; }
    std::optional<LoadedPicture> load(const QString& p, QSize bound) {
        return loader.load(QFile::encodeName(p), bound);
    }
    QTemporaryDir dir;
    QtPictureLoader loader;
};

TEST_F(QtPictureLoaderTest, LoadsJpegAndBmpAtNaturalSize) {
    ASSERT_TRUE(writeBytes(path("a.jpg"), encode(filled(120, 80, Qt::red), "JPEG")));
    ASSERT_TRUE(writeBytes(path("b.bmp"), encode(filled(30, 50, Qt::green), "BMP")));
    // The content decides, not the name.
    ASSERT_TRUE(writeBytes(path("d.bmp"), encode(filled(11, 12, Qt::red), "JPEG")));
    ASSERT_TRUE(writeBytes(path("e.jpg"), encode(filled(13, 14, Qt::red), "BMP")));
    ASSERT_TRUE(writeBytes(path("p.jpg"), encodeProgressive(gradient(64, 48))));
    const std::pair<const char*, QSize> cases[] = {{"a.jpg", {120, 80}},
                                                   {"b.bmp", {30, 50}},
                                                   {"d.bmp", {11, 12}},
                                                   {"e.jpg", {13, 14}},
                                                   {"p.jpg", {64, 48}}};
    for (const auto& [name, size] : cases) {
        const auto picture = load(path(name), QSize(1000, 1000));
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->naturalSize, size) << name;
        EXPECT_EQ(picture->image.size(), size) << name;
    }
}

TEST_F(QtPictureLoaderTest, OnlyTheJpegAndBmpDecodersRunWhateverTheName) {
    // An SVG, a PNG and a GIF named as pictures of the list, and typed in as
    // they are: none is a loadable picture.
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'>"
                           "<circle cx='20' cy='20' r='10' fill='red'/></svg>";
    ASSERT_TRUE(writeBytes(path("vacances.jpg"), svg));
    ASSERT_TRUE(writeBytes(path("c.png"), encode(filled(7, 9, Qt::blue), "PNG")));
    ASSERT_TRUE(writeBytes(path("png.jpg"), encode(filled(7, 9, Qt::blue), "PNG")));
    ASSERT_TRUE(writeBytes(
        path("g.bmp"), QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=")));
    for (const char* name : {"vacances.jpg", "c.png", "png.jpg", "g.bmp"})
        EXPECT_FALSE(load(path(name), QSize(800, 600))) << name;
}

TEST_F(QtPictureLoaderTest, ScanAndMemoryBoundsRefuseCraftedPictures) {
    const QByteArray progressive = encodeProgressive(gradient(64, 48));
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        // More passes than any camera or editor writes, however small.
        {"passes.jpg", withRepeatedLastScan(progressive, maxJpegScans + 10), false},
        {"some-passes.jpg", withRepeatedLastScan(progressive, 20), true},
        // A whole-held decode past the memory bound: 10000 x 10000 progressive.
        {"big-progressive.jpg", withFrameSize(progressive, 10000, 10000), false},
        // BMP is decoded whole: 11585 x 11585 at four bytes a pixel.
        {"rle.bmp", bmpHeaderOnly(11585, 11585), false},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        ASSERT_TRUE(writeBytes(path(c.name), c.bytes));
        EXPECT_EQ(bool(load(path(c.name), QSize(800, 600))), c.loads) << c.name;
    }
}

TEST_F(QtPictureLoaderTest, LargePictureIsDecodedAtDisplaySize) {
    ASSERT_TRUE(writeBytes(path("big.jpg"), encode(filled(4000, 3000, Qt::darkCyan), "JPEG")));
    const auto picture = load(path("big.jpg"), QSize(500, 500));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->naturalSize, QSize(4000, 3000));
    EXPECT_LE(picture->image.width(), 500);
    EXPECT_GE(picture->image.width(), 490);
    EXPECT_NEAR(double(picture->image.width()) / picture->image.height(), 4.0 / 3.0, 0.02);
}

TEST_F(QtPictureLoaderTest, ExifOrientationStandsThePictureUpright) {
    const QByteArray jpeg = encode(halves(80, 40, Qt::red, Qt::blue), "JPEG");
    ASSERT_TRUE(writeBytes(path("phone.jpg"), withExifOrientation(jpeg, 6)));
    for (const QSize bound : {QSize(1000, 1000), QSize(20, 20)}) {
        const auto picture = load(path("phone.jpg"), bound);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->naturalSize, QSize(40, 80));
        const QImage& img = picture->image;
        ASSERT_GT(img.height(), img.width()) << bound.width();
        // A quarter turn clockwise: the left half is now on top.
        EXPECT_TRUE(near(img.pixelColor(img.width() / 2, img.height() / 8), Qt::red));
        EXPECT_TRUE(near(img.pixelColor(img.width() / 2, img.height() * 7 / 8), Qt::blue));
    }
}

TEST_F(QtPictureLoaderTest, RefusesWhatIsNoLoadablePicture) {
    const QByteArray jpeg = encode(filled(64, 48, Qt::red), "JPEG");
    ASSERT_TRUE(writeBytes(path("a.jpg"), jpeg));
    ASSERT_TRUE(writeBytes(path("text.jpg"), "ceci n'est pas une image"));
    ASSERT_TRUE(writeBytes(path("empty.jpg"), ""));
    ASSERT_TRUE(writeBytes(path("header.jpg"), jpeg.left(40)));
    ASSERT_TRUE(writeBytes(path("huge.bmp"), bmpHeaderOnly(60000, 60000)));
    ASSERT_TRUE(writeBytes(path("wide.bmp"), bmpHeaderOnly(20000, 15000)));
    ASSERT_TRUE(writeBytes(path("huge.jpg"), withFrameSize(jpeg, 65000, 65000)));
    ASSERT_TRUE(writeBytes(path("60000.jpg"), withFrameSize(jpeg, 60000, 60000)));
    // Small on disk, but the decoder would hold 20000 x 20000 coefficients
    // (over a gigabyte) to show it at any size.
    const QByteArray progressive = encodeProgressive(filled(64, 48, Qt::red));
    ASSERT_TRUE(writeBytes(path("progressive.jpg"), withFrameSize(progressive, 20000, 20000)));
    ASSERT_TRUE(writeBytes(path("progressive60000.jpg"), withFrameSize(progressive, 60000, 60000)));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    // A pipe with no writer would block an ordinary open() for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.jpg")).constData(), 0600), 0);

    const QString cases[] = {
        path("missing.jpg"), QString(), path("a.jpg") + "\n", path("a.jpg") + QChar(u'\0') + "x",
        path("text.jpg"), path("empty.jpg"), path("header.jpg"), path("huge.bmp"), path("wide.bmp"),
        path("huge.jpg"), path("60000.jpg"), path("progressive.jpg"), path("progressive60000.jpg"),
        path("folder.jpg"), path("pipe.jpg"), QStringLiteral("/dev/zero"),
        // Past what the system takes as a path, and just below it.
        dir.path() + "/" + QString(5000, 'p') + ".jpg",
        dir.path() + "/" + QString(4000 - dir.path().size() - 5, 'p') + ".jpg"};
    for (const QString& p : cases)
        EXPECT_FALSE(load(p, QSize(800, 600))) << p.toStdString();
    // The good one next to them still loads.
    EXPECT_TRUE(load(path("a.jpg"), QSize(800, 600)));
}

TEST_F(QtPictureLoaderTest, ClaimedSizesWithinTheLimitsDecodeAtDisplaySize) {
    // The data runs out long before the claimed size: what is there is shown,
    // decoded no larger than the area.
    const QByteArray jpeg = encode(gradient(64, 48), "JPEG");
    ASSERT_TRUE(writeBytes(path("tall.jpg"), withFrameSize(jpeg, 20000, 20000)));
    ASSERT_TRUE(writeBytes(path("prog.jpg"),
                           withFrameSize(encodeProgressive(gradient(64, 48)), 4000, 3000)));
    const std::pair<const char*, QSize> cases[] = {{"tall.jpg", {20000, 20000}},
                                                   {"prog.jpg", {4000, 3000}}};
    for (const auto& [name, natural] : cases) {
        const auto picture = load(path(name), QSize(800, 600));
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->naturalSize, natural) << name;
        EXPECT_LE(picture->image.width(), 800) << name;
        EXPECT_LE(picture->image.height(), 600) << name;
    }
}

TEST_F(QtPictureLoaderTest, TruncatedAndCorruptJpegsGiveAPictureOrNothing) {
    const QByteArray jpeg = encode(gradient(400, 300), "JPEG", 90);
    const QByteArray progressive = encodeProgressive(gradient(400, 300));
    const int scan = jpeg.indexOf(QByteArray::fromHex("ffda"));
    const int frame = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    const int tables = jpeg.indexOf(QByteArray::fromHex("ffc4"));
    ASSERT_GT(scan, 0);
    ASSERT_GT(frame, 0);
    ASSERT_GT(tables, 0);
    auto overwritten = [](QByteArray bytes, int at, const QByteArray& with) {
        return bytes.replace(at, with.size(), with);
    };
    // Bytes of the scan data set to a fixed pattern that is no valid code.
    QByteArray garbled = jpeg;
    for (int i = scan + 20; i < garbled.size() - 2; i += 7)
        garbled[i] = char(0xa5 ^ i);

    const std::pair<const char*, QByteArray> cases[] = {
        {"a tenth", jpeg.left(jpeg.size() / 10)},
        {"half", jpeg.left(jpeg.size() / 2)},
        {"no end marker", jpeg.left(jpeg.size() - 2)},
        {"header only", jpeg.left(scan + 2)},
        {"progressive, half", progressive.left(progressive.size() / 2)},
        {"progressive, first scans", progressive.left(progressive.size() / 5)},
        {"garbled scan data", garbled},
        {"zero width", withFrameSize(jpeg, 0, 300)},
        {"no components", overwritten(jpeg, frame + 9, QByteArray(1, '\0'))},
        {"255 components", overwritten(jpeg, frame + 9, QByteArray(1, char(0xff)))},
        {"Huffman table damaged", overwritten(jpeg, tables + 5, QByteArray(16, char(0xff)))},
        {"scan before the frame", jpeg.left(2) + jpeg.mid(scan)},
        {"second image glued on", jpeg.left(jpeg.size() - 2) + jpeg},
    };
    for (const auto& [label, bytes] : cases) {
        ASSERT_TRUE(writeBytes(path("damaged.jpg"), bytes)) << label;
        const auto picture = load(path("damaged.jpg"), QSize(200, 200));
        if (picture) {
            EXPECT_FALSE(picture->image.isNull()) << label;
            EXPECT_LE(picture->image.width(), 200) << label;
            EXPECT_LE(picture->image.height(), 200) << label;
        }
    }
}

TEST_F(QtPictureLoaderTest, NamesAreBytesNotText) {
    // Latin-1 "é" (no UTF-8), and U+FFFD itself, which a lossy decoding of
    // the first would give: two files, each loaded by its own bytes.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/";
    const std::pair<QByteArray, QSize> files[] = {{folder + "a\xE9.jpg", {30, 20}},
                                                  {folder + "a\xEF\xBF\xBD.jpg", {20, 30}}};
    for (const auto& [name, size] : files) {
        const QByteArray jpeg = encode(filled(size.width(), size.height(), Qt::red), "JPEG");
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, jpeg.constData(), jpeg.size()), jpeg.size());
        ::close(fd);
    }
    for (const auto& [name, size] : files) {
        const auto picture = loader.load(name, QSize(800, 600));
        ASSERT_TRUE(picture) << name.toHex().toStdString();
        EXPECT_EQ(picture->naturalSize, size);
    }
}

TEST_F(QtPictureLoaderTest, PictureAtTheEndOfALongPathLoads) {
    // Folders of 200 characters down to a path of 4000, which the system still takes.
    QString folder = dir.path();
    while (folder.size() < 4000 - 210)
        folder += "/" + QString(200, 'd');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/" + QString(4000 - folder.size() - 5, 'f') + ".jpg";
    ASSERT_EQ(file.size(), 4000);
    ASSERT_TRUE(writeBytes(file, encode(filled(30, 20, Qt::red), "JPEG")));
    const auto picture = load(file, QSize(800, 600));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->naturalSize, QSize(30, 20));
}

} // namespace
