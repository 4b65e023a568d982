// The real files-and-folders seam in temporary folders: listing and renames that never replace.
#include "pictarn/platform/posix_file_system.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <barrier>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vorlane::pictarn;

namespace {

// Places whose root is the test's folder.
vorlane::Places placesAt(const QTemporaryDir& dir) {
    return vorlane::Places(QFile::encodeName(dir.path()), QByteArray());
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray bytes(const QString& path) {
    return QFile::encodeName(path);
}

TEST(PosixFileSystem, ListsVisibleFilesAndFoldersOnly) {
    QTemporaryDir dir;
    // QTemporaryDir cannot remove the name that is not UTF-8.
    const auto removed = qScopeGuard([&] {
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString(), ignored);
    });
    const QString d = dir.path();
    write(d + "/a.jpg", "a");
    write(d + "/.cache.jpg", "h");
    write(d + "/Été.bmp", "e");
    QDir(d).mkdir("sub");
    QDir(d).mkdir(".hidden");
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + "/pipe.jpg").constData(), 0600), 0);
    QFile::link(d + "/a.jpg", d + "/lien.jpg");
    QFile::link(d + "/nowhere", d + "/broken.jpg");
    QFile::link(d + "/sub", d + "/lien-dossier");

    PosixFileSystem fs(placesAt(dir));
    // A name that is not UTF-8 comes back as its bytes.
    const QByteArray latin1 = bytes(d) + "/\xC9t\xE9.jpg";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const auto contents = fs.listFolder(bytes(d));
    ASSERT_TRUE(contents);
    QByteArrayList files = contents->files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (QByteArrayList{"a.jpg", "lien.jpg", "\xC3\x89t\xC3\xA9.bmp", "\xC9t\xE9.jpg"}));
    QByteArrayList folders = contents->folders;
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (QByteArrayList{"lien-dossier", "sub"}));
    EXPECT_FALSE(fs.listFolder(bytes(d) + QByteArray("\0/x", 3)));
}

TEST(PosixFileSystem, UnreadableFolderGivesNothing) {
    QTemporaryDir dir;
    PosixFileSystem fs(placesAt(dir));
    EXPECT_FALSE(fs.listFolder(bytes(dir.path() + "/missing")));
    write(dir.path() + "/plain", "x");
    EXPECT_FALSE(fs.listFolder(bytes(dir.path() + "/plain")));
}

TEST(PosixFileSystem, DrivesStartWithTheRootFolder) {
    QTemporaryDir dir;
    PosixFileSystem fs(placesAt(dir));
    const auto drives = fs.drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].label, QStringLiteral("c:"));
    EXPECT_EQ(drives[0].path, bytes(dir.path() + "/"));
    const bool hasSystemRoot =
        std::any_of(drives.begin(), drives.end(), [](const Drive& d) { return d.path == "/"; });
    EXPECT_TRUE(hasSystemRoot);
}

TEST(PosixFileSystem, RenameMovesWithinTheFolder) {
    QTemporaryDir dir;
    write(dir.path() + "/a.jpg", "contenu");
    PosixFileSystem fs(placesAt(dir));
    EXPECT_EQ(fs.renameNoReplace(bytes(dir.path() + "/a.jpg"), bytes(dir.path() + "//b.jpg")),
              RenameResult::Done);
    EXPECT_FALSE(QFile::exists(dir.path() + "/a.jpg"));
    EXPECT_EQ(read(dir.path() + "/b.jpg"), "contenu");
    EXPECT_EQ(fs.renameNoReplace(bytes(dir.path() + "/a.jpg"), bytes(dir.path() + "/c.jpg")),
              RenameResult::NotFound);
}

TEST(PosixFileSystem, RenameNeverReplacesAFile) {
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.jpg", b = dir.path() + "/b.jpg";
    PosixFileSystem fs(placesAt(dir));
    using Rename = RenameResult (*)(PosixFileSystem&, const QString&, const QString&);
    const Rename ways[] = {[](PosixFileSystem& f, const QString& from, const QString& to) {
                               return f.renameNoReplace(bytes(from), bytes(to));
                           },
                           [](PosixFileSystem&, const QString& from, const QString& to) {
                               return renameByLink(bytes(from), bytes(to));
                           }};
    for (Rename rename : ways) {
        write(a, "premier");
        write(b, "second");
        EXPECT_EQ(rename(fs, a, b), RenameResult::AlreadyExists);
        EXPECT_EQ(read(a), "premier");
        EXPECT_EQ(read(b), "second");
    }
}

TEST(PosixFileSystem, LinkFallbackMovesTheFile) {
    QTemporaryDir dir;
    write(dir.path() + "/a.jpg", "octets");
    EXPECT_EQ(renameByLink(bytes(dir.path() + "/a.jpg"), bytes(dir.path() + "/z.jpg")),
              RenameResult::Done);
    EXPECT_FALSE(QFile::exists(dir.path() + "/a.jpg"));
    EXPECT_EQ(read(dir.path() + "/z.jpg"), "octets");
}

TEST(PosixFileSystem, OverlongNameIsReportedAsSuch) {
    QTemporaryDir dir;
    write(dir.path() + "/a.jpg", "x");
    PosixFileSystem fs(placesAt(dir));
    EXPECT_EQ(fs.renameNoReplace(bytes(dir.path() + "/a.jpg"),
                                 bytes(dir.path() + "/" + QString(300, 'n'))),
              RenameResult::NameTooLong);
    EXPECT_TRUE(QFile::exists(dir.path() + "/a.jpg"));
}

TEST(PosixFileSystem, RenameRacingACreatorOfTheNewNameLosesNothing) {
    // Round after round, another thread creates the new name (O_EXCL, as a
    // careful program does) at the moment of the rename: one of the two
    // wins, and both files keep their bytes.
    constexpr int rounds = 400;
    QTemporaryDir dir;
    PosixFileSystem fs(placesAt(dir));
    using Rename = RenameResult (*)(PosixFileSystem&, const QString&, const QString&);
    const std::pair<const char*, Rename> ways[] = {
        {"renameat2", [](PosixFileSystem& f, const QString& from,
                         const QString& to) { return f.renameNoReplace(bytes(from), bytes(to)); }},
        {"link", [](PosixFileSystem&, const QString& from, const QString& to) {
             return renameByLink(bytes(from), bytes(to));
         }}};
    for (const auto& [label, rename] : ways) {
        const QString from = dir.path() + "/" + label + "-from.jpg";
        const QString to = dir.path() + "/" + label + "-to.jpg";
        std::barrier start(2);
        std::vector<char> created(rounds, 0);
        std::thread racer([&] {
            for (int i = 0; i < rounds; ++i) {
                start.arrive_and_wait();
                const int fd = ::open(QFile::encodeName(to).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (fd >= 0) {
                    created[size_t(i)] = ::write(fd, "autre", 5) == 5;
                    ::close(fd);
                }
                start.arrive_and_wait();
            }
        });
        // No assertion may leave the loop while the racer waits at the barrier.
        int won = 0, lost = 0, firstBad = -1;
        for (int i = 0; i < rounds; ++i) {
            QFile::remove(from);
            QFile::remove(to);
            write(from, "photo");
            start.arrive_and_wait();
            const RenameResult result = rename(fs, from, to);
            start.arrive_and_wait();
            bool good;
            if (result == RenameResult::Done) {
                ++won;
                good = !created[size_t(i)] && !QFile::exists(from) && read(to) == "photo";
            } else {
                ++lost;
                good = result == RenameResult::AlreadyExists && created[size_t(i)] &&
                       read(from) == "photo" && read(to) == "autre";
            }
            if (!good && firstBad < 0)
                firstBad = i;
        }
        racer.join();
        EXPECT_EQ(firstBad, -1) << label << ": a file lost or replaced in this round";
        std::printf("%s: rename first %d times, creator first %d times\n", label, won, lost);
    }
}

} // namespace
