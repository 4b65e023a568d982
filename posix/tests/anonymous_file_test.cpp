// Unnamed files: nothing appears in the folder, nobody else may open or name
// them, and a memory file stands in where the folder cannot hold one.
#include "posix/anonymous_file.h"
#include "posix/write_all.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using vorlane::posix::createAnonymousFile;
using vorlane::posix::UniqueFd;

class AnonymousFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = vorlane::posix::temporaryFolder() + "/vl-anonymous-XXXXXX";
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // What /proc says the descriptor leads to.
    static std::string target(int fd) {
        char link[4096];
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
    }

    // Writes, rewinds and reads back; the file's mode and descriptor flags.
    static void expectPrivateReadWriteFile(int fd) {
        ASSERT_TRUE(vorlane::posix::writeAll(fd, "Subject: s\n\nbody\n"));
        ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
        char back[64] = {};
        EXPECT_EQ(::read(fd, back, sizeof back), 17);
        EXPECT_STREQ(back, "Subject: s\n\nbody\n");
        struct stat info {};
        ASSERT_EQ(::fstat(fd, &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(info.st_nlink, 0u) << "the file has a name";
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "a child would inherit it";
    }

    std::string folder;
};

TEST_F(AnonymousFileTest, MadeInTheFolderWithoutANameThatCanBeGivenOneLater) {
    const UniqueFd file = createAnonymousFile(folder, "vl-test");
    ASSERT_TRUE(file) << std::strerror(errno);
    expectPrivateReadWriteFile(file.get());
    EXPECT_EQ(target(file.get()).rfind(folder + "/", 0), 0u)
        << "not in the folder: " << target(file.get());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Without O_EXCL, this would link the file into the folder.
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    const std::string named = folder + "/named";
    EXPECT_NE(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(AnonymousFileTest, AMemoryFileStandsInWhereTheFolderCannotHoldOne) {
    // Missing, and present but not writable (root may write anywhere).
    const std::string readOnly = folder + "/read-only";
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0500), 0);
    std::vector<std::string> folders{folder + "/missing", "/proc"};
    if (::geteuid() != 0)
        folders.push_back(readOnly);
    for (const std::string& where : folders) {
        SCOPED_TRACE(where);
        const UniqueFd file = createAnonymousFile(where, "vl-test");
        ASSERT_TRUE(file) << std::strerror(errno);
        EXPECT_EQ(target(file.get()).rfind("/memfd:vl-test", 0), 0u) << target(file.get());
        expectPrivateReadWriteFile(file.get());
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    EXPECT_TRUE(std::filesystem::is_empty(readOnly));
}

TEST(TemporaryFolder, IsTmpdirWhenSetAndNotEmpty) {
    const char* saved = std::getenv("TMPDIR");
    const std::optional<std::string> before =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("TMPDIR", "/var/tmp/vl", 1);
    EXPECT_EQ(vorlane::posix::temporaryFolder(), "/var/tmp/vl");
    ::setenv("TMPDIR", "", 1);
    EXPECT_EQ(vorlane::posix::temporaryFolder(), "/tmp");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(vorlane::posix::temporaryFolder(), "/tmp");
    if (before)
        ::setenv("TMPDIR", before->c_str(), 1);
}

} // namespace
