// pictarn's files and folders on Windows: drives, listings and renames that never replace.
#include "pictarn/platform/windows/windows_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

using vorlane::pictarn::RenameResult;
using vorlane::pictarn::WindowsFileSystem;

class WindowsFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toUtf8() + "/";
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
    QByteArray at(const QString& name) { return folder + name.toUtf8(); }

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

TEST_F(WindowsFileSystemTest, TheOtherDrivesAreTheLogicalDrivesWindowsReports) {
    wchar_t letters[4 * 26 + 1] = {};
    const DWORD n = GetLogicalDriveStringsW(DWORD(std::size(letters)), letters);
    ASSERT_GT(n, 0u);
    std::vector<std::pair<QString, QByteArray>> expected{{QStringLiteral("c:"), "C:/"}};
    for (const wchar_t* drive = letters; *drive; drive += wcslen(drive) + 1) {
        const QString root = QString::fromWCharArray(drive); // "Z:\"
        if (root.at(0).toUpper() != QLatin1Char('C'))
            expected.push_back({root.left(2).toLower(), root.left(2).toUtf8() + "/"});
    }
    std::vector<std::pair<QString, QByteArray>> listed;
    for (const auto& drive : files.drives())
        listed.push_back({drive.label, drive.path});
    EXPECT_EQ(listed, expected);
    // Wine maps its Z: drive to the Unix root: a second drive is always there.
    EXPECT_GE(listed.size(), 2u);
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
    EXPECT_EQ(names, (QByteArrayList{"a.jpg", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac.jpg"}));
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

TEST_F(WindowsFileSystemTest, ANameThatDiffersInLetterCaseOnly) {
    // The file system is blind to case: another case of a file's own name
    // is that file's name, and of another file's name, that file's.
    struct {
        const char* what;
        QStringList before; // files there, each holding its own name
        QString from;
        QString to;
        RenameResult result;
        QStringList after; // names in the folder afterwards, sorted
    } cases[] = {
        {"the file's own name in capitals",
         {"photo.jpg"},
         "photo.jpg",
         "PHOTO.JPG",
         RenameResult::Done,
         {"PHOTO.JPG"}},
        {"and back", {"PHOTO.JPG"}, "PHOTO.JPG", "photo.jpg", RenameResult::Done, {"photo.jpg"}},
        {"one letter", {"photo.jpg"}, "photo.jpg", "Photo.jpg", RenameResult::Done, {"Photo.jpg"}},
        {"the same name",
         {"photo.jpg"},
         "photo.jpg",
         "photo.jpg",
         RenameResult::Done,
         {"photo.jpg"}},
        {"another file's name in another case",
         {"a.jpg", "b.jpg"},
         "a.jpg",
         "B.JPG",
         RenameResult::AlreadyExists,
         {"a.jpg", "b.jpg"}},
        {"a new name in another case than the old",
         {"a.jpg"},
         "A.jpg",
         "c.jpg",
         RenameResult::Done,
         {"c.jpg"}},
    };
    for (const auto& c : cases) {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        for (const QString& name : c.before)
            write(name, name.toUtf8());
        const QByteArray held = read(c.from);
        EXPECT_EQ(files.renameNoReplace(at(c.from), at(c.to)), c.result) << c.what;
        QStringList after = QDir(dir.path()).entryList(QDir::Files);
        after.sort();
        EXPECT_EQ(after, c.after) << c.what;
        if (c.result == RenameResult::Done) {
            EXPECT_EQ(read(c.to), held) << c.what << ": the renamed file is the one it was";
        } else {
            for (const QString& name : c.before)
                EXPECT_EQ(read(name), name.toUtf8()) << c.what << ": nothing replaced";
        }
    }
}

TEST_F(WindowsFileSystemTest, ARenameNeverLeavesItsFolderNorNamesAStream) {
    // "\\" is a separator on Windows too, and "name:stream" a stream of a file.
    QDir(dir.path()).mkdir(QStringLiteral("sous"));
    write(QStringLiteral("a.jpg"), "a");
    for (const QByteArray& newName : {QByteArray("..\\a.jpg"), QByteArray("sous\\a.jpg"),
                                      QByteArray("a.jpg:flux"), QByteArray("x:a.jpg")}) {
        EXPECT_EQ(files.renameNoReplace(at(QStringLiteral("a.jpg")), folder + newName),
                  RenameResult::Other)
            << newName.toStdString();
        EXPECT_EQ(read(QStringLiteral("a.jpg")), "a") << newName.toStdString();
    }
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("sous"))).isEmpty());
    // A folder named with backslashes, as Windows writes them, still renames.
    const QByteArray native = QDir::toNativeSeparators(dir.path()).toUtf8() + "\\";
    EXPECT_EQ(files.renameNoReplace(native + "a.jpg", native + "b.jpg"), RenameResult::Done);
    EXPECT_EQ(read(QStringLiteral("b.jpg")), "a");
}

TEST_F(WindowsFileSystemTest, NamesAreTheUtf8FormOfTheirUtf16Names) {
    // Greek and a character outside the BMP: no ANSI code page holds them.
    const QString name = QString::fromUtf8("\xCE\xA9 \xF0\x9F\x93\xB7.jpg");
    write(name, "w");
    const auto contents = files.listFolder(folder);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->files, QByteArrayList{name.toUtf8()});
    EXPECT_TRUE(files.identify(folder + name.toUtf8()));
    EXPECT_EQ(files.renameNoReplace(folder + name.toUtf8(), folder + "x" + name.toUtf8()),
              RenameResult::Done);
    EXPECT_EQ(read(QStringLiteral("x") + name), "w");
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
