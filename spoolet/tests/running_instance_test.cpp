// The one-spoolet-per-user socket: a later start of the same user reaches the
// running one with its one short line, and nothing else gets through.
#include "spoolet/platform/running_instance.h"
#include "testing/unprivileged.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

using vorlane::posix::UniqueFd;
using vorlane::spoolet::RunningInstance;

// Runs the window thread's events until done() holds or the time is up.
bool processUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

sockaddr_un addressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), name.size());
    return address;
}

// A socket of the test's own at path: bound, and listening when asked.
UniqueFd boundAt(const QString& path, bool listening) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_un address = addressOf(path);
    if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd.get(), 1) != 0))
        return {};
    return fd;
}

// A client that says what the test wants, as no spoolet would.
UniqueFd connectedTo(const QString& path) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const sockaddr_un address = addressOf(path);
    if (!fd ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return fd;
}

bool sendAll(int fd, const QByteArray& bytes) {
    return ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
}

// Whether the running one has closed this client's connection.
bool closedByOtherEnd(int fd) {
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
}

class RunningInstanceTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("spoolet")); }

    QTemporaryDir dir;
    int shown = 0;
    std::function<void()> show = [this] { ++shown; };
};

TEST_F(RunningInstanceTest, EachLaterStartReachesTheRunningOneWhichKeepsItsPlace) {
    RunningInstance first(path());
    EXPECT_FALSE(first.askToShow()) << "nobody runs yet";
    ASSERT_TRUE(first.listen(show));
    struct stat socket {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &socket), 0);
    EXPECT_EQ(socket.st_mode & 0777, 0600u) << "others may not connect";

    RunningInstance second(path());
    EXPECT_FALSE(second.listen([] {})) << "a second one took the running one's place";
    EXPECT_TRUE(second.askToShow());
    EXPECT_TRUE(processUntil([&] { return shown == 1; }));
    EXPECT_TRUE(RunningInstance(path()).askToShow());
    EXPECT_TRUE(processUntil([&] { return shown == 2; }));
}

TEST_F(RunningInstanceTest, TheSocketGoesWithItsOwnerAndOneLeftBehindIsTakenOver) {
    {
        RunningInstance first(path());
        ASSERT_TRUE(first.listen(show));
    }
    EXPECT_FALSE(QFileInfo::exists(path()));

    // Killed outright, a spoolet leaves its socket file with nobody behind it.
    ASSERT_TRUE(boundAt(path(), false));
    ASSERT_TRUE(QFileInfo::exists(path()));
    EXPECT_FALSE(RunningInstance(path()).askToShow());
    RunningInstance next(path());
    ASSERT_TRUE(next.listen(show));
    EXPECT_TRUE(RunningInstance(path()).askToShow());
    EXPECT_TRUE(processUntil([&] { return shown == 1; }));
}

TEST_F(RunningInstanceTest, AFileThatIsNoSocketIsLeftAlone) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept\n");
    file.close();
    EXPECT_FALSE(RunningInstance(path()).listen(show));
    EXPECT_TRUE(QFileInfo::exists(path()));
}

TEST_F(RunningInstanceTest, OnlyTheOneShortLineShowsAndEveryConnectionIsClosed) {
    RunningInstance running(path());
    ASSERT_TRUE(running.listen(show));
    const struct {
        const char* what;
        QList<QByteArray> sent; // each piece as one write
        int shows;
    } cases[] = {
        {"the request", {"show\n"}, 1},
        {"the request in pieces", {"sh", "ow\n"}, 1},
        {"another line", {"hide\n"}, 0},
        {"the request with more on its line", {"show me\n"}, 0},
        {"longer than a request may be", {QByteArray(70, 'x') + "show\n"}, 0},
        {"the request with too much after it", {"show\n" + QByteArray(70, 'x')}, 0},
        {"a long line that ends in the request", {QByteArray(64, ' '), "show\n"}, 0},
        {"nothing at all", {}, 0},
        {"no line end", {"show"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown = 0;
        const UniqueFd client = connectedTo(path());
        ASSERT_TRUE(client);
        for (const QByteArray& piece : c.sent) {
            ASSERT_TRUE(sendAll(client.get(), piece));
            processUntil([] { return false; }, 50);
        }
        // Either way the running one hangs up, at the latest after its
        // second of waiting for a line.
        EXPECT_TRUE(processUntil([&] { return closedByOtherEnd(client.get()); }, 3000));
        EXPECT_EQ(shown, c.shows);
    }
}

TEST_F(RunningInstanceTest, AnotherUsersSocketOrConnectionIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    // Others may make their socket here and connect to ours.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

    UniqueFd theirs;
    {
        const vorlane::testing::Unprivileged other;
        if (other.failure())
            GTEST_SKIP() << "cannot act as another user: " << *other.failure();
        theirs = boundAt(path(), true);
    }
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(RunningInstance(path()).askToShow()) << "spoke to another user's socket";
    EXPECT_FALSE(RunningInstance(path()).listen(show));
    theirs.reset();
    EXPECT_FALSE(RunningInstance(path()).listen(show)) << "took another user's left socket";
    EXPECT_TRUE(QFileInfo::exists(path()));

    ASSERT_EQ(::unlink(QFile::encodeName(path()).constData()), 0);
    RunningInstance ours(path());
    ASSERT_TRUE(ours.listen(show));
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0666), 0);
    UniqueFd client;
    {
        const vorlane::testing::Unprivileged other;
        client = connectedTo(path());
    }
    ASSERT_TRUE(client);
    ASSERT_TRUE(sendAll(client.get(), "show\n"));
    EXPECT_TRUE(processUntil([&] { return closedByOtherEnd(client.get()); }, 3000));
    EXPECT_EQ(shown, 0);
}

} // namespace
