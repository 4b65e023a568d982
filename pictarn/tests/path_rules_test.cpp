// Rules of the lists: patterns, order, the folder chain, joins and mounts.
#include "pictarn/rules/path_rules.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace vorlane::pictarn;

namespace {

TEST(FilePattern, PicturePatternIgnoresLetterCase) {
    const FilePattern pictures(picturePattern);
    for (const char* name : {"a.jpg", "IMG_1.JPG", "b.Bmp", "c.jpeg", "d.JPEG", "x.y.jpg", ".jpg"})
        EXPECT_TRUE(pictures.matches(QString::fromUtf8(name))) << name;
    for (const char* name : {"a.gif", "b.png", "jpg", "a.jpg.txt", "a.jpgx", "a.jp"})
        EXPECT_FALSE(pictures.matches(QString::fromUtf8(name))) << name;
}

TEST(FilePattern, EmptyPatternTakesEveryName) {
    EXPECT_TRUE(FilePattern(QString()).matches(QStringLiteral("anything.gif")));
    EXPECT_TRUE(matchesFilePattern(QStringLiteral("a?b"), QStringLiteral("a?b")));
}

TEST(SortByName, ByNameLetterCaseAside) {
    std::vector<ListEntry> entries;
    for (const char* name : {"b.jpg", "A.jpg", "a.jpg", "C.jpg", "10.jpg", "2.jpg"})
        entries.push_back(listEntry(name));
    sortByName(entries);
    QStringList names;
    for (const ListEntry& entry : entries)
        names.push_back(entry.shown);
    EXPECT_EQ(names, (QStringList{"10.jpg", "2.jpg", "A.jpg", "a.jpg", "b.jpg", "C.jpg"}));
}

TEST(SortByName, PlainAndAccentedNamesFoldAlike) {
    // "_" sorts between the upper- and the lower-case letters: only a folded
    // comparison puts "_a" before "B".
    std::vector<ListEntry> entries;
    for (const char* name : {"z.jpg", "é.jpg", "B.jpg", "e.jpg", "É.jpg", "_a.jpg", "E.jpg"})
        entries.push_back(listEntry(name));
    sortByName(entries);
    QStringList names;
    for (const ListEntry& entry : entries)
        names.push_back(entry.shown);
    EXPECT_EQ(names, (QStringList{"_a.jpg", "B.jpg", "E.jpg", "e.jpg", "z.jpg", "É.jpg", "é.jpg"}));
}

TEST(FolderChain, FromTheRootDown) {
    const auto chain = folderChain("/home/u/photos/");
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].path, "/");
    EXPECT_EQ(chain[1].name, "home");
    EXPECT_EQ(chain[3].name, "photos");
    EXPECT_EQ(chain[3].path, "/home/u/photos");
    EXPECT_EQ(folderChain("/").size(), 1u);
    // Bytes as they are; "." and ".." resolved, doubled separators dropped.
    const auto odd = folderChain("//home/./x/../\xE9t\xE9/");
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[2].name, "\xE9t\xE9");
    EXPECT_EQ(odd[2].path, "/home/\xE9t\xE9");
}

TEST(FolderChain, AWindowsPathStartsAtItsDrive) {
    struct {
        QByteArray folder;
        std::vector<std::pair<QByteArray, QByteArray>> steps; // name, path
    } cases[] = {
        {"C:/", {{"C:", "C:/"}}},
        {"c:", {{"c:", "c:/"}}},
        {"C:/users/Ana/", {{"C:", "C:/"}, {"users", "C:/users"}, {"Ana", "C:/users/Ana"}}},
        {"Z:\\tmp\\photos\\", {{"Z:", "Z:/"}, {"tmp", "Z:/tmp"}, {"photos", "Z:/tmp/photos"}}},
        {"D:/a/../b//c", {{"D:", "D:/"}, {"b", "D:/b"}, {"c", "D:/b/c"}}},
        // Not a drive: a POSIX folder named "C:" and a backslash in a POSIX name.
        {"/C:/x", {{"/", "/"}, {"C:", "/C:"}, {"x", "/C:/x"}}},
        {"/a\\b", {{"/", "/"}, {"a\\b", "/a\\b"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<QByteArray, QByteArray>> steps;
        for (const ChainStep& step : folderChain(c.folder))
            steps.emplace_back(step.name, step.path);
        EXPECT_EQ(steps, c.steps) << c.folder.toStdString();
    }
}

TEST(JoinFolderAndName, KeepsADoubledSeparatorAtARoot) {
    EXPECT_EQ(joinFolderAndName(QByteArray("/p"), QByteArray("a.jpg")), "/p/a.jpg");
    EXPECT_EQ(joinFolderAndName(QByteArray("/"), QByteArray("a.jpg")), "//a.jpg");
    EXPECT_EQ(joinFolderAndName(QByteArray("/p\xE9"), QByteArray("a\xFF")), "/p\xE9/a\xFF");
}

TEST(IsBrowsableMount, TheRootAndTheUsersMedia) {
    for (const char* p : {"/", "/media/u/CLE", "/mnt/disque", "/run/media/u/SD", "/home/u"})
        EXPECT_TRUE(isBrowsableMount(QString::fromUtf8(p))) << p;
    for (const char* p : {"/proc", "/sys/fs/cgroup", "/dev/shm", "/run", "/run/user/0", "/boot",
                          "/mnt", "/media", "/etc/hosts", "/snap/core/1"})
        EXPECT_FALSE(isBrowsableMount(QString::fromUtf8(p))) << p;
}

} // namespace
