// The block output stream over a pipe: held back until a block fills, whole and in order, failures
// stick, nothing goes out past the deadline.
#include "sendora/platform/block_output_stream.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <unistd.h>

using namespace vorlane::sendora;

namespace {

class BlockOutputStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        g_mime_init();
    }
    void TearDown() override {
        for (int fd : ends)
            if (fd >= 0)
                ::close(fd);
    }
    std::string drain() {
        std::string got;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0)
            got.append(buffer, size_t(n));
        return got;
    }
    int ends[2] = {-1, -1};
};

TEST_F(BlockOutputStreamTest, HoldsPiecesUntilABlockFillsThenWritesAllInOrder) {
    auto stream = blockOutputStream(ends[1], 1000);
    std::string sent;
    for (int i = 0; i < 9; ++i) {
        const std::string piece(100, char('a' + i));
        ASSERT_EQ(g_mime_stream_write(stream.get(), piece.data(), piece.size()), 100);
        sent += piece;
    }
    EXPECT_EQ(drain(), "") << "900 bytes of a 1000-byte block went out early";

    const std::string big(2500,
                          'z'); // larger than a block: goes out at once after the pending ones
    ASSERT_EQ(g_mime_stream_write(stream.get(), big.data(), big.size()), 2500);
    sent += big;
    EXPECT_EQ(drain(), sent);

    ASSERT_EQ(g_mime_stream_write(stream.get(), "tail", 4), 4);
    EXPECT_EQ(drain(), "");
    EXPECT_EQ(g_mime_stream_flush(stream.get()), 0);
    EXPECT_EQ(drain(), "tail");
    EXPECT_EQ(g_mime_stream_tell(stream.get()), gint64(sent.size() + 4));
}

TEST_F(BlockOutputStreamTest, AWriteToAGoneReaderFailsThatCallAndEveryLaterOne) {
    signal(SIGPIPE, SIG_IGN);
    ::close(ends[0]);
    ends[0] = -1;
    auto stream = blockOutputStream(ends[1], 16);
    EXPECT_EQ(g_mime_stream_write(stream.get(), "short", 5), 5); // only held so far
    EXPECT_EQ(g_mime_stream_write(stream.get(), "longer than one block", 21), -1);
    EXPECT_EQ(g_mime_stream_write(stream.get(), "x", 1), -1);
    EXPECT_EQ(g_mime_stream_flush(stream.get()), -1);
}

TEST_F(BlockOutputStreamTest, NothingGoesOutOnceTheDeadlineHasPassed) {
    auto stream = blockOutputStream(ends[1], 16, std::chrono::steady_clock::now());
    EXPECT_EQ(g_mime_stream_write(stream.get(), "held", 4), 4); // only held so far
    EXPECT_EQ(g_mime_stream_write(stream.get(), "longer than one block", 21), -1);
    EXPECT_EQ(g_mime_stream_write(stream.get(), "x", 1), -1);
    EXPECT_EQ(g_mime_stream_flush(stream.get()), -1);
    EXPECT_EQ(drain(), "") << "a block went out after the deadline";
}

} // namespace
