// The whole-file reader: every byte kept, failures told apart from an empty file.
#include "common/read_txt.h"
#include "posix/unique_fd.h"
#include "posix/write_all.h"
#include "testing/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vorlane::ReadError;
using vorlane::ReadTxT;

constexpr std::size_t readBound = 1 << 20;

struct ReadCase {
    const char* name;
    QByteArray bytes;
    QString expected;
};

class ReadTxTTest : public ::testing::Test {
protected:
    // By the bytes of the names: QTemporaryDir decodes them and cannot remove
    // a file whose name is not UTF-8.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString(), ignored);
    }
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
        {"lines and a final line break", "a@b.fr\r\nc@d.fr\n\t x \n",
         u"a@b.fr\r\nc@d.fr\n\t x \n"_qs},
        {"Windows-1252 accents", "Fran\xe7ois \xe9t\xe9 \x80", u"François été €"_qs},
        {"UTF-8 accents", "Fran\xc3\xa7ois \xc3\xa9t\xc3\xa9", u"François été"_qs},
        {"unassigned Windows-1252 byte", "a\x81z", QString::fromUtf16(u"a\u0081z")},
        {"NUL byte kept", QByteArray("a\0b", 3), QString::fromUtf16(u"a\0b", 3)},
        // A byte-order mark says the encoding, and is not part of the text.
        {"UTF-16LE with its mark", QByteArray("\xFF\xFEj\0\xE9\0;\0\n\0", 10), u"j\u00e9;\n"_qs},
        {"UTF-16BE with its mark", QByteArray("\xFE\xFF\0j\0\xE9\0;\0\n", 10), u"j\u00e9;\n"_qs},
        {"UTF-8 with its mark", "\xEF\xBB\xBFj\xC3\xA9", u"j\u00e9"_qs},
        {"UTF-8 mark, then a stray byte", "\xEF\xBB\xBFj\xE9", u"j\ufffd"_qs},
        {"a mark alone", "\xFF\xFE", u""_qs},
        {"a mark only at the start counts", "a\xFF\xFE", u"a\u00ff\u00fe"_qs},
    };
    for (const auto& c : cases) {
        write("Email.txt", c.bytes);
        const auto text = ReadTxT(folder(), u"Email.txt"_qs, readBound);
        ASSERT_TRUE(text.ok()) << c.name;
        EXPECT_EQ(*text, c.expected) << c.name;
    }
}

const char* errorName(ReadError e) {
    switch (e) {
    case ReadError::Missing:
        return "Missing";
    case ReadError::NotRegularFile:
        return "NotRegularFile";
    case ReadError::Unreadable:
        return "Unreadable";
    case ReadError::TooLarge:
        return "TooLarge";
    }
    return "?";
}

// The failure as a name, or "read" when the file was read.
std::string outcome(const vorlane::posix::FileResult<QString>& result) {
    return result ? "read" : errorName(result.error());
}

TEST_F(ReadTxTTest, FailuresAreNotEmptyTextsAndSayWhy) {
    // Neither a FIFO nobody writes to nor an endless device may block or be read for ever.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder() + "fifo").constData(), 0600), 0);
    write("big.txt", QByteArray(11, 'a'));
    const struct {
        const char* what;
        QString folder;
        QString name;
        std::size_t bound;
        const char* expected;
    } cases[] = {
        {"missing file", folder(), u"missing.txt"_qs, readBound, "Missing"},
        {"missing folder", folder() + "nofolder/", u"Email.txt"_qs, readBound, "Missing"},
        {"a folder given as the file", folder(), u"sub"_qs, readBound, "NotRegularFile"},
        {"FIFO", folder(), u"fifo"_qs, readBound, "NotRegularFile"},
        {"device", u"/dev/"_qs, u"zero"_qs, readBound, "NotRegularFile"},
        {"one byte past the bound", folder(), u"big.txt"_qs, 10, "TooLarge"},
        {"exactly the bound", folder(), u"big.txt"_qs, 11, "read"},
        {"a NUL in the name", folder(), QString::fromUtf16(u"big.txt\0x", 9), readBound, "Missing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(ReadTxT(c.folder, c.name, c.bound)), c.expected) << c.what;
}

TEST_F(ReadTxTTest, TheRequestFilesBoundsHold) {
    // Email.txt may hold up to 1 MiB; photo.txt one path, PATH_MAX bytes at
    // most (the longest path the system takes and a line end), as the viewer
    // reads it.
    const struct {
        const char* name;
        std::size_t bound;
    } files[] = {{"Email.txt", 1 << 20}, {"photo.txt", PATH_MAX}};
    for (const auto& f : files) {
        write(f.name, QByteArray(qsizetype(f.bound), 'a'));
        const auto whole = ReadTxT(folder(), QString::fromLatin1(f.name), f.bound);
        ASSERT_TRUE(whole) << f.name;
        EXPECT_EQ(whole->size(), qsizetype(f.bound)) << f.name;
        write(f.name, QByteArray(qsizetype(f.bound) + 1, 'a'));
        EXPECT_EQ(outcome(ReadTxT(folder(), QString::fromLatin1(f.name), f.bound)), "TooLarge")
            << f.name;
    }
}

TEST_F(ReadTxTTest, ALinkToAFileIsRead) {
    write("target.txt", "a@b.fr");
    ASSERT_TRUE(QFile::link(folder() + "target.txt", folder() + "Email.txt"));
    EXPECT_EQ(ReadTxT(folder(), u"Email.txt"_qs, readBound).value_or(u"<failed>"_qs), u"a@b.fr"_qs);
}

TEST_F(ReadTxTTest, UnreadableFileFails) {
    write("Email.txt", "a@b.fr");
    QFile::setPermissions(folder() + "Email.txt", {});
    // Others may pass through the folder: the file itself is what is refused.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const vorlane::testing::Unprivileged unprivileged; // root would read it
    if (unprivileged.failure())
        GTEST_SKIP() << "cannot run as an unprivileged user: " << *unprivileged.failure();
    EXPECT_EQ(outcome(ReadTxT(folder(), u"Email.txt"_qs, readBound)), "Unreadable");
}

TEST_F(ReadTxTTest, BytesAreGivenAsStored) {
    // A name that is not valid text in any encoding, inside and as the file's name.
    const QByteArray name = QFile::encodeName(folder()) + "caf\xe9\xff.txt";
    const QByteArray content("C:\\Photos\\caf\xe9\xff.jpg\r\n");
    const vorlane::posix::UniqueFd fd(
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(fd);
    ASSERT_TRUE(vorlane::posix::writeAll(fd.get(), content.toStdString()));
    const auto bytes = vorlane::readRequestBytes(name, readBound);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, content);
    EXPECT_EQ(vorlane::readRequestBytes(name, content.size() - 1).error(), ReadError::TooLarge);
}

TEST_F(ReadTxTTest, JoinsTheTwoTextsWithoutASeparator) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("vorlane"));
    write("vorlane/Email.txt", "inside");
    write("vorlaneEmail.txt", "glued");
    EXPECT_EQ(ReadTxT(folder() + "vorlane", u"Email.txt"_qs, readBound).value_or({}), u"glued"_qs);
    EXPECT_EQ(ReadTxT(folder() + "vorlane/", u"Email.txt"_qs, readBound).value_or({}),
              u"inside"_qs);
}

} // namespace
