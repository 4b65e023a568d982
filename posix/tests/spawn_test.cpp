// Child processes: the merged environment, the descriptors they keep, the program folder.
#include "posix/program_folder.h"
#include "posix/spawn.h"
#include "posix/unique_fd.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vorlane::posix::mergedEnvironment;
using vorlane::posix::SpawnOptions;
using vorlane::posix::spawnProcess;
using vorlane::posix::UniqueFd;
using Strings = std::vector<std::string>;

TEST(MergedEnvironment, SetReplacesUnsetRemoves) {
    const char* base[] = {"HOME=/home/a", "PATH=/bin", "EMPTY=", "BROKEN", "LANG=fr_FR", nullptr};
    struct Case {
        const char* what;
        Strings set;
        Strings unset;
        Strings expected;
    };
    const Case cases[] = {
        {"nothing changed", {}, {}, {"EMPTY=", "HOME=/home/a", "LANG=fr_FR", "PATH=/bin"}},
        {"replaced and added",
         {"HOME=/tmp/h", "NEW=a=b"},
         {},
         {"EMPTY=", "HOME=/tmp/h", "LANG=fr_FR", "NEW=a=b", "PATH=/bin"}},
        {"removed", {}, {"LANG", "ABSENT"}, {"EMPTY=", "HOME=/home/a", "PATH=/bin"}},
        {"removed then set again",
         {"LANG=C"},
         {"LANG"},
         {"EMPTY=", "HOME=/home/a", "LANG=C", "PATH=/bin"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergedEnvironment(base, c.set, c.unset), c.expected) << c.what;
    EXPECT_EQ(mergedEnvironment(nullptr, {"A=1"}), Strings{"A=1"});
}

SpawnOptions command(std::vector<std::string> argv) {
    SpawnOptions options;
    options.argv = std::move(argv);
    return options;
}

// Runs the options to their end and gives the child's standard output.
std::pair<int, std::string> run(SpawnOptions options) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    options.stdoutFd = writer.get();
    const auto spawned = spawnProcess(options);
    writer.reset();
    EXPECT_GT(spawned.pid, 0) << spawned.error;
    if (spawned.pid <= 0)
        return {-1, {}};
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(reader.get(), buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    while (::waitpid(spawned.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SpawnProcess, ChildGetsTheEnvironmentFolderAndOnlyTheDescriptorsItKeeps) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0); // not close-on-exec: only the spawn may close them
    UniqueFd kept(ends[0]);
    UniqueFd dropped(ends[1]);
    SpawnOptions options;
    options.argv = {"sh", "-c",
                    "echo \"$GREETING\"; pwd; "
                    "for fd in " +
                        std::to_string(kept.get()) + " " + std::to_string(dropped.get()) +
                        "; do if [ -e /proc/self/fd/$fd ]; then echo open; else echo closed; fi; "
                        "done; echo \"${HOME-unset}\""};
    options.setEnv = {"GREETING=bonjour"};
    options.unsetEnv = {"HOME"};
    options.inheritFds = {kept.get()};
    options.workingDirectory = "/";
    const auto [code, out] = run(options);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "bonjour\n/\nopen\nclosed\nunset\n");
}

TEST(SpawnProcess, OwnProcessGroup) {
    SpawnOptions options;
    options.argv = {"sh", "-c", "cut -d' ' -f5 /proc/$$/stat; echo $$"};
    const auto [code, out] = run(options);
    ASSERT_EQ(code, 0);
    const auto lines = out.find('\n');
    ASSERT_NE(lines, std::string::npos);
    EXPECT_EQ(out.substr(0, lines) + "\n", out.substr(lines + 1)) << "group id is the child's pid";
}

// A set of signals from a /proc/<pid>/status line such as "SigIgn:\t0000000000001000".
std::uint64_t signalSet(const std::string& status, const std::string& field) {
    const auto at = status.find("\n" + field + ":\t");
    if (at == std::string::npos)
        return ~std::uint64_t{0};
    return std::stoull(status.substr(at + field.size() + 3, 16), nullptr, 16);
}

constexpr std::uint64_t bit(int signal) {
    return std::uint64_t{1} << (signal - 1);
}

TEST(SpawnProcess, SignalsThisProcessIgnoresForItsWritesAreDefaultInTheChild) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction pipe {};
    struct sigaction fileSize {};
    struct sigaction usr2 {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &pipe), 0);
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &fileSize), 0);
    ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &usr2), 0);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);

    // cat reads its own status: what it was given at exec, it sets no disposition.
    const auto [code, status] = run(command({"cat", "/proc/self/status"}));

    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGPIPE, &pipe, nullptr);
    ::sigaction(SIGXFSZ, &fileSize, nullptr);
    ::sigaction(SIGUSR2, &usr2, nullptr);
    ASSERT_EQ(code, 0);
    const std::uint64_t ignored = signalSet(status, "SigIgn");
    EXPECT_EQ(ignored & bit(SIGPIPE), 0U) << status;
    EXPECT_EQ(ignored & bit(SIGXFSZ), 0U) << status;
    EXPECT_NE(ignored & bit(SIGUSR2), 0U) << "other ignored signals are left as they are";
    EXPECT_EQ(signalSet(status, "SigBlk"), 0U) << status;
}

TEST(SpawnProcess, FailuresToStart) {
    EXPECT_EQ(spawnProcess({}).pid, -1);
    const auto notFound = spawnProcess(command({"no-such-program-here"}));
    EXPECT_EQ(notFound.pid, -1);
    EXPECT_NE(notFound.error.find("no-such-program-here"), std::string::npos);
    SpawnOptions badFolder = command({"true"});
    badFolder.workingDirectory = "/no/such/folder";
    EXPECT_EQ(run(badFolder).first, 126);
    EXPECT_EQ(run(command({"/no/such/program"})).first, 127);
}

TEST(ProgramFolder, IsTheFolderOfThisTest) {
    const auto folder = vorlane::posix::programFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_TRUE(std::filesystem::exists(*folder / "posix_tests"));
}

} // namespace
