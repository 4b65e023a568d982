// Whole writes through short writes, and a failing reader.
#include "posix/unique_fd.h"
#include "posix/write_all.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using vorlane::posix::UniqueFd;
using vorlane::posix::writeAll;

TEST(WriteAll, WritesEverythingThroughAPipeSmallerThanTheData) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    // Four times a pipe's default capacity: the writes come back short.
    std::string data(256 * 1024, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    std::string received;
    std::thread drain([&] {
        char buffer[1000];
        ssize_t n;
        while ((n = ::read(reader.get(), buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(n));
    });
    EXPECT_TRUE(writeAll(writer.get(), data));
    writer.reset();
    drain.join();
    EXPECT_EQ(received, data);
}

TEST(WriteAll, FailsWhenTheReaderIsGone) {
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd writer(ends[1]);
    ::close(ends[0]);
    EXPECT_FALSE(writeAll(writer.get(), "x"));
    EXPECT_EQ(errno, EPIPE);
}

TEST(UniqueFd, ClosesWhatItOwnsAndHandsItOverOnMove) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd keep(ends[0]);
    {
        UniqueFd first(ends[1]);
        UniqueFd second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), ends[1]);
    }
    EXPECT_EQ(::fcntl(ends[1], F_GETFD), -1) << "the moved-to owner closes it";
    EXPECT_EQ(::fcntl(keep.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    EXPECT_TRUE(keep.close());
    EXPECT_FALSE(keep.valid());
    EXPECT_FALSE(keep.close()) << "nothing left to close";
}

} // namespace
