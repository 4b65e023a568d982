// Test fixture: the local MTA (dma) that mail tests deliver through, and reading a mailbox back.
#include "testing/local_mta.h"

#include "testing/child_process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vorlane::testing {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Splits an mbox into its messages: every line that starts with "From "
// opens one (dma writes a body line of that form as ">From ").
std::vector<std::string> splitMbox(const std::string& mbox) {
    std::vector<std::string> messages;
    std::size_t start = 0;
    while (start < mbox.size()) {
        if (mbox.compare(start, 5, "From ") != 0)
            break;
        const std::size_t bodyStart = mbox.find('\n', start);
        if (bodyStart == std::string::npos)
            break;
        std::size_t next = mbox.find("\nFrom ", bodyStart);
        std::string message =
            mbox.substr(bodyStart + 1,
                        next == std::string::npos ? std::string::npos : next + 1 - (bodyStart + 1));
        // The blank line dma adds after each message belongs to the mbox.
        if (message.size() >= 2 && message.compare(message.size() - 2, 2, "\n\n") == 0)
            message.pop_back();
        messages.push_back(message);
        if (next == std::string::npos)
            break;
        start = next + 1;
    }
    return messages;
}

bool userExists(const std::string& user) {
    return getpwnam(user.c_str()) != nullptr;
}

// An exclusive lock on a file that its holder removes when done: after the
// lock is granted, the file must still be the one at the path, or it was
// removed meanwhile and the lock is taken again on the new file.
int lockRemovably(const std::string& path) {
    while (true) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot open " + path + ": " + strerror(errno));
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {
        }, named{};
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        close(fd);
    }
}

} // namespace

std::optional<std::string> localMtaUnavailable() {
    if (geteuid() != 0)
        return "the local MTA tests need root (they create mailbox users)";
    if (access("/usr/sbin/dma", X_OK) != 0 || access(systemSendmail, X_OK) != 0)
        return "dma is not installed (scripts/deps installs it)";
    // Remote mail must stay on this machine: dma's smarthost has to be the
    // closed loopback port that scripts/deps sets on a dma it installs.
    const std::string conf = readFile("/etc/dma/dma.conf");
    if (conf.find("\nSMARTHOST 127.0.0.1") == std::string::npos &&
        conf.rfind("SMARTHOST 127.0.0.1", 0) != 0)
        return "dma's smarthost is not 127.0.0.1, so test mail could leave this machine "
               "(README, Tests)";
    return std::nullopt;
}

LocalMailbox::LocalMailbox(std::string user) : user_(std::move(user)) {
    lockPath_ = "/tmp/vorlane-mailbox-" + user_ + ".lock";
    lockFd_ = lockRemovably(lockPath_);

    // Several test processes may add users at once; useradd refuses while
    // another one holds the password file's lock, so try again for a while.
    // A system account (no home, no login shell), removed again when the test
    // is done: one a crashed test leaves behind is harmless.
    if (!userExists(user_)) {
        for (int attempt = 0; !userExists(user_) && attempt < 100; ++attempt) {
            runCommand({"useradd", "--system", "-M", "-s", "/usr/sbin/nologin", user_});
            if (!userExists(user_))
                std::this_thread::sleep_for(std::chrono::milliseconds(50 + 10 * attempt));
        }
        createdUser_ = userExists(user_);
        if (!createdUser_) {
            unlock();
            throw std::runtime_error("cannot create the mailbox user " + user_);
        }
    }
    // dma creates the mailbox again, with the owner and mode it wants.
    if (unlink(path().c_str()) != 0 && errno != ENOENT) {
        const std::string why = strerror(errno);
        removeUser();
        unlock();
        throw std::runtime_error("cannot empty " + path() + ": " + why);
    }
}

LocalMailbox::~LocalMailbox() {
    unlink(path().c_str());
    removeUser();
    unlock();
}

void LocalMailbox::removeUser() {
    if (!createdUser_)
        return;
    for (int attempt = 0; userExists(user_) && attempt < 100; ++attempt) {
        runCommand({"userdel", user_});
        if (userExists(user_))
            std::this_thread::sleep_for(std::chrono::milliseconds(50 + 10 * attempt));
    }
    createdUser_ = false;
}

void LocalMailbox::unlock() {
    if (lockFd_ < 0)
        return;
    // Removed while still held: a process waiting on the old file sees that
    // it is no longer the one at the path and opens the new one.
    unlink(lockPath_.c_str());
    close(lockFd_);
    lockFd_ = -1;
}

std::vector<std::string> LocalMailbox::messages() const {
    const int fd = open(path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // dma writes a message while it holds this lock: once we have it, every
    // message in the file is whole.
    while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    std::string mbox;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        mbox.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return splitMbox(mbox);
}

std::optional<std::vector<std::string>>
LocalMailbox::waitForMessages(std::size_t count, std::chrono::milliseconds timeout) {
    std::vector<std::string> found;
    const bool arrived = waitUntil(
        [&] {
            found = messages();
            return found.size() >= count;
        },
        timeout);
    if (!arrived)
        return std::nullopt;
    return found;
}

std::optional<std::string> LocalMailbox::waitForMessage(std::chrono::milliseconds timeout) {
    auto found = waitForMessages(1, timeout);
    if (!found)
        return std::nullopt;
    return found->front();
}

} // namespace vorlane::testing
