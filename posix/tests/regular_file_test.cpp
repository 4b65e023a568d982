// Opening and reading named files: what is refused, and the bound.
#include "posix/regular_file.h"
#include "testing/unprivileged.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vorlane::posix::FileError;
using vorlane::posix::FinalLink;
using vorlane::posix::openRegularFile;
using vorlane::posix::readRegularFile;

const char* errorName(FileError e) {
    switch (e) {
    case FileError::Missing:
        return "Missing";
    case FileError::NotRegularFile:
        return "NotRegularFile";
    case FileError::Unreadable:
        return "Unreadable";
    case FileError::TooLarge:
        return "TooLarge";
    }
    return "?";
}

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorlane-posix-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        write("empty", "");
        write("ten", "0123456789");
        std::filesystem::create_directory(dir_ / "folder");
        ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
        std::filesystem::create_symlink("ten", dir_ / "link");
        std::filesystem::create_symlink("nowhere", dir_ / "dangling");
        std::filesystem::create_symlink("folder", dir_ / "folder-link");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

struct ReadCase {
    const char* what;
    std::string name; // inside the test folder, unless it starts with '/'
    std::size_t bound;
    FinalLink link;
    std::optional<std::string> content; // nothing: fails with `error`
    FileError error;
};

TEST_F(RegularFileTest, ReadsOnlyRegularFilesWithinTheBound) {
    constexpr auto follow = FinalLink::Follow;
    constexpr auto refuse = FinalLink::Refuse;
    const ReadCase cases[] = {
        {"exactly the bound", "ten", 10, follow, "0123456789", {}},
        {"one byte past the bound", "ten", 9, follow, {}, FileError::TooLarge},
        {"well within the bound", "ten", 1 << 20, follow, "0123456789", {}},
        {"empty file", "empty", 10, follow, "", {}},
        {"empty file, bound 0", "empty", 0, follow, "", {}},
        {"bound 0, one byte", "ten", 0, follow, {}, FileError::TooLarge},
        {"missing", "nothing-here", 10, follow, {}, FileError::Missing},
        {"missing folder on the way", "nofolder/ten", 10, follow, {}, FileError::Missing},
        {"a file used as a folder", "ten/ten", 10, follow, {}, FileError::Missing},
        {"folder", "folder", 10, follow, {}, FileError::NotRegularFile},
        {"FIFO with no writer", "fifo", 10, follow, {}, FileError::NotRegularFile},
        {"link to a file, followed", "link", 10, follow, "0123456789", {}},
        {"link to a file, refused", "link", 10, refuse, {}, FileError::NotRegularFile},
        {"link to a folder, followed", "folder-link", 10, follow, {}, FileError::NotRegularFile},
        {"dangling link, followed", "dangling", 10, follow, {}, FileError::Missing},
        {"dangling link, refused", "dangling", 10, refuse, {}, FileError::NotRegularFile},
        {"plain file, links refused", "ten", 10, refuse, "0123456789", {}},
        {"endless device", "/dev/zero", 10, follow, {}, FileError::NotRegularFile},
        {"root folder", "/", 10, follow, {}, FileError::NotRegularFile},
    };
    for (const auto& c : cases) {
        const std::string full = c.name.starts_with('/') ? c.name : path(c.name);
        const auto result = readRegularFile(full, c.bound, c.link);
        if (c.content) {
            ASSERT_TRUE(result.ok()) << c.what << ": " << errorName(result.error());
            EXPECT_EQ(*result, *c.content) << c.what;
        } else {
            ASSERT_FALSE(result.ok()) << c.what << ": read " << result->size() << " bytes";
            EXPECT_STREQ(errorName(result.error()), errorName(c.error)) << c.what;
        }
    }
}

TEST_F(RegularFileTest, NamesThatCannotBeAFileAreMissing) {
    EXPECT_EQ(readRegularFile("", 10).error(), FileError::Missing);
    // Cut at the NUL, the name would open the folder's file "ten".
    EXPECT_EQ(readRegularFile(path("ten") + std::string(1, '\0') + "x", 10).error(),
              FileError::Missing);
}

TEST_F(RegularFileTest, BoundHoldsWhereTheSizeSaysNothing) {
    // Files in /proc report a size of 0; the bound must still hold while reading.
    const auto whole = readRegularFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(whole.ok());
    ASSERT_GT(whole->size(), 10u);
    const auto cut = readRegularFile("/proc/self/status", 10);
    ASSERT_FALSE(cut.ok()) << "read " << cut->size() << " bytes";
    EXPECT_EQ(cut.error(), FileError::TooLarge);
}

TEST_F(RegularFileTest, UnreadableFileIsNotMissing) {
    ASSERT_EQ(::chmod(path("ten").c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);         // the file itself is what is refused
    const vorlane::testing::Unprivileged unprivileged; // root would read it
    if (unprivileged.failure())
        GTEST_SKIP() << "cannot run as an unprivileged user: " << *unprivileged.failure();
    EXPECT_EQ(readRegularFile(path("ten"), 10).error(), FileError::Unreadable);
}

TEST_F(RegularFileTest, OpenedDescriptorIsBlockingAndClosedOnExec) {
    auto fd = openRegularFile(path("fifo"));
    EXPECT_FALSE(fd.ok()) << "a FIFO must not be opened";
    fd = openRegularFile(path("ten"));
    ASSERT_TRUE(fd.ok());
    EXPECT_EQ(::fcntl(fd->get(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd->get(), F_GETFD) & FD_CLOEXEC, 0);
}

} // namespace
