// The whole-file reader: every byte kept, failures told apart from an empty file.
#include "common/read_txt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct ReadCase {
    const char* name;
    QByteArray bytes;
    QString expected;
};

class ReadTxTTest : public ::testing::Test {
protected:
    QString folder() const { return dir.path() + "/"; }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(ReadTxTTest, ReturnsTheWholeFileAsItIsStored) {
    const ReadCase cases[] = {
        {"two addresses, no line break", "a@b.fr;c@d.fr", u"a@b.fr;c@d.fr"_qs},
        {"empty file", "", u""_qs},
        {"lines and a final line break", "a@b.fr\r\nc@d.fr\n\t x \n", u"a@b.fr\r\nc@d.fr\n\t x \n"_qs},
        {"Windows-1252 accents", "Fran\xe7ois \xe9t\xe9 \x80", u"François été €"_qs},
        {"UTF-8 accents", "Fran\xc3\xa7ois \xc3\xa9t\xc3\xa9", u"François été"_qs},
        {"unassigned Windows-1252 byte", "a\x81z", QString::fromUtf16(u"a\u0081z")},
        {"NUL byte kept", QByteArray("a\0b", 3), QString::fromUtf16(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        write("Email.txt", c.bytes);
        const auto text = ReadTxT(folder(), u"Email.txt"_qs);
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, c.expected) << c.name;
    }
}

TEST_F(ReadTxTTest, FailuresAreNotEmptyTexts) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    EXPECT_FALSE(ReadTxT(folder(), u"missing.txt"_qs)) << "missing file";
    EXPECT_FALSE(ReadTxT(folder() + "nofolder/", u"Email.txt"_qs)) << "missing folder";
    EXPECT_FALSE(ReadTxT(folder(), u"sub"_qs)) << "a folder given as the file";
}

TEST_F(ReadTxTTest, OnlyRegularFilesAreRead) {
    // Neither may block or read for ever: a FIFO nobody writes to, an endless device.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder() + "photo.txt").constData(), 0600), 0);
    EXPECT_FALSE(ReadTxT(folder(), u"photo.txt"_qs)) << "FIFO";
    EXPECT_FALSE(ReadTxT(u"/dev/"_qs, u"zero"_qs)) << "device";
    write("target.txt", "a@b.fr");
    ASSERT_TRUE(QFile::link(folder() + "target.txt", folder() + "Email.txt"));
    EXPECT_EQ(ReadTxT(folder(), u"Email.txt"_qs), u"a@b.fr"_qs) << "a link to a file is read";
}

TEST_F(ReadTxTTest, UnreadableFileFails) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    write("Email.txt", "a@b.fr");
    QFile::setPermissions(folder() + "Email.txt", {});
    EXPECT_FALSE(ReadTxT(folder(), u"Email.txt"_qs));
}

TEST_F(ReadTxTTest, JoinsTheTwoTextsWithoutASeparator) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("vorlane"));
    write("vorlane/Email.txt", "inside");
    write("vorlaneEmail.txt", "glued");
    EXPECT_EQ(ReadTxT(folder() + "vorlane", u"Email.txt"_qs), u"glued"_qs);
    EXPECT_EQ(ReadTxT(folder() + "vorlane/", u"Email.txt"_qs), u"inside"_qs);
}

} // namespace
