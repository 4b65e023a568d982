// Picture files read on POSIX: whole, within the bound, whatever size the file claims.
#include "pictarn/platform/picture_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using vorlane::pictarn::readPictureFile;

TEST(PosixPictureFile, ReadsWholeFilesUpToTheBoundAndNoByteMore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        qsizetype size;
        std::size_t bound;
        bool read;
    } cases[] = {
        {"empty.jpg", 0, 10, true},
        {"one.jpg", 1, 1, true},
        {"at-bound.jpg", 300'000, 300'000, true},
        {"past-bound.jpg", 300'001, 300'000, false},
        {"small.jpg", 5, 300'000, true},
    };
    for (const auto& c : cases) {
        QByteArray content(c.size, Qt::Uninitialized);
        for (qsizetype i = 0; i < c.size; ++i)
            content[i] = char(i * 7 + i / 251);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), c.size);
        file.close();
        const auto got = readPictureFile(QFile::encodeName(path), c.bound);
        ASSERT_EQ(bool(got), c.read) << c.name;
        if (got) {
            EXPECT_EQ(*got, content) << c.name;
        }
    }
}

TEST(PosixPictureFile, AFileThatClaimsNoSizeIsStillReadWithinTheBound) {
    // Files under /proc say 0 bytes and hold more.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(expected.size(), 1u);
    const auto whole = readPictureFile("/proc/self/cmdline", 1 << 20);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->toStdString(), expected);
    EXPECT_FALSE(readPictureFile("/proc/self/cmdline", expected.size() - 1));
    EXPECT_TRUE(readPictureFile("/proc/self/cmdline", expected.size()));
}

} // namespace
