// pictarn's files and folders on Windows: drives, listings and renames that never replace.
#include "pictarn/platform/windows/windows_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

using vorlane::pictarn::RenameResult;
using vorlane::pictarn::WindowsFileSystem;

class WindowsFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = QFile::encodeName(dir.path()) + "/";
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }
    QByteArray at(const QString& name) { return folder + QFile::encodeName(name); }

    QTemporaryDir dir;
    QByteArray folder;
    WindowsFileSystem files{vorlane::Places("C:/", "")};
};

TEST_F(WindowsFileSystemTest, TheFirstDriveIsTheRootAndEveryDriveIsAFolder) {
    const auto drives = files.drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].label, QStringLiteral("c:"));
    EXPECT_EQ(drives[0].path, "C:/");
    for (const auto& drive : drives) {
        EXPECT_TRUE(QDir(QFile::decodeName(drive.path)).exists()) << drive.path.toStdString();
        EXPECT_EQ(std::count_if(drives.begin(), drives.end(),
                                [&](const auto& other) { return other.label == drive.label; }),
                  1)
            << "one entry per drive: " << drive.label.toStdString();
    }
}

TEST_F(WindowsFileSystemTest, ListsFilesAndFoldersButNotHiddenOnes) {
    write(QStringLiteral("a.jpg"), "a");
    write(QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.jpg"), "b");
    write(QStringLiteral(".cache"), "c");
    write(QStringLiteral("cache"), "d");
    ASSERT_TRUE(SetFileAttributesW(dir.filePath(QStringLiteral("cache")).toStdWString().c_str(),
                                   FILE_ATTRIBUTE_HIDDEN));
    QDir(dir.path()).mkdir(QStringLiteral("sous-dossier"));

    const auto contents = files.listFolder(folder);
    ASSERT_TRUE(contents);
    QByteArrayList names = contents->files;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QByteArrayList{"a.jpg", QFile::encodeName(QString::fromUtf8(
                                                  "\xc3\xa9t\xc3\xa9 \xe2\x82\xac.jpg"))}));
    EXPECT_EQ(contents->folders, QByteArrayList{"sous-dossier"});
    EXPECT_FALSE(files.listFolder(folder + "absent/")) << "an unreadable folder gives nothing";
}

TEST_F(WindowsFileSystemTest, RenamesNeverReplaceAFile) {
    write(QStringLiteral("a.jpg"), "premier");
    write(QStringLiteral("b.jpg"), "second");
    struct {
        const char* what;
        QString from;
        QString to;
        RenameResult result;
    } cases[] = {
        {"a free name", QStringLiteral("a.jpg"), QStringLiteral("c.jpg"), RenameResult::Done},
        {"a taken name", QStringLiteral("c.jpg"), QStringLiteral("b.jpg"),
         RenameResult::AlreadyExists},
        {"a file that is gone", QStringLiteral("a.jpg"), QStringLiteral("d.jpg"),
         RenameResult::NotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.renameNoReplace(at(c.from), at(c.to)), c.result) << c.what;
    EXPECT_EQ(read(QStringLiteral("c.jpg")), "premier");
    EXPECT_EQ(read(QStringLiteral("b.jpg")), "second") << "the taken name kept its file";
    EXPECT_EQ(read(QStringLiteral("a.jpg")), "<absent>");
}

TEST_F(WindowsFileSystemTest, AFileKeepsItsIdentityThroughARename) {
    write(QStringLiteral("a.jpg"), "a");
    write(QStringLiteral("b.jpg"), "b");
    const auto a = files.identify(at(QStringLiteral("a.jpg")));
    const auto b = files.identify(at(QStringLiteral("b.jpg")));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(*a == *b) << "two files, two identities";
    ASSERT_EQ(files.renameNoReplace(at(QStringLiteral("a.jpg")), at(QStringLiteral("c.jpg"))),
              RenameResult::Done);
    const auto moved = files.identify(at(QStringLiteral("c.jpg")));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(*moved == *a) << "the renamed file is the same file";
    EXPECT_FALSE(files.identify(at(QStringLiteral("a.jpg")))) << "the old name names nothing";
}

} // namespace
