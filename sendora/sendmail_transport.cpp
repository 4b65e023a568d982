// Handing the message to sendmail: started without a shell, fed through a
// socket, waited for through a process descriptor, bounded in time, always
// reaped.
#include "sendora/sendmail_transport.h"

#include "posix/regular_file.h"
#include "posix/unique_fd.h"
#include "sendora/block_output_stream.h"
#include "sendora/mime_message.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace vorlane::sendora {
namespace {

using Clock = std::chrono::steady_clock;
using vorlane::posix::UniqueFd;

class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attr_);
        posix_spawn_file_actions_init(&actions_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    posix_spawnattr_t attr_;
    posix_spawn_file_actions_t actions_;
};

// Starts the program with `stdinFd` as its standard input, in a process group
// of its own so that a time-out also stops whatever it started. -1 on failure.
pid_t startProgram(const std::vector<std::string>& argv, int stdinFd) {
    SpawnAttributes spawn;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&spawn.attr_, &none);
    posix_spawnattr_setsigdefault(&spawn.attr_, &defaults);
    posix_spawnattr_setpgroup(&spawn.attr_, 0);
    posix_spawnattr_setflags(&spawn.attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                               POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_adddup2(&spawn.actions_, stdinFd, STDIN_FILENO);

    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &spawn.actions_, &spawn.attr_, args.data(), environ) != 0)
        return -1;
    return pid;
}

// Writes the message into the socket. Runs on a thread of its own so that the
// caller can keep the deadline even when the reader stops reading.
bool writeMessage(GMimeMessage* message, int fd) {
    // A reader that went away must fail this write, not end the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    auto stream = blockOutputStream(fd);
    const ssize_t written =
        g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, stream.get());
    const bool ok = written >= 0 && g_mime_stream_flush(stream.get()) == 0;
    ::shutdown(fd, SHUT_WR); // end of message for the reader
    return ok;
}

// A descriptor that becomes readable when the process ends. Called through
// syscall(): the C library's own declaration is not usable from C++ on every
// system the suite builds on.
int openProcessFd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Waits until the program has exited and the writer is done, or until the
// deadline. Returns false at the deadline; `exited` tells whether the program
// was reaped, with its status in `status`.
bool waitForBoth(pid_t pid, int pidFd, int writerDone, Clock::time_point deadline, bool& exited,
                 int& status) {
    bool writing = true;
    while (!exited || writing) {
        pollfd fds[2] = {{exited ? -1 : pidFd, POLLIN, 0}, {writing ? writerDone : -1, POLLIN, 0}};
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        if (fds[0].revents != 0) {
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            exited = r == pid || (r < 0 && errno != EINTR);
        }
        if (fds[1].revents != 0)
            writing = false;
    }
    return true;
}

// Where a program name leads: the path itself when it holds a slash, else the
// first match on PATH, as posix_spawnp looks it up.
MailServiceState programState(const QByteArray& program) {
    const auto stateOf = [](const QByteArray& path) {
        struct stat info {};
        if (::stat(path.constData(), &info) != 0)
            return MailServiceState::Missing;
        if (S_ISREG(info.st_mode) && ::access(path.constData(), X_OK) == 0)
            return MailServiceState::Present;
        return MailServiceState::NotExecutable;
    };
    if (program.isEmpty())
        return MailServiceState::Missing;
    if (program.contains('/'))
        return stateOf(program);
    const char* pathVariable = ::getenv("PATH");
    const QByteArray searched = pathVariable ? QByteArray(pathVariable) : "/bin:/usr/bin";
    MailServiceState found = MailServiceState::Missing;
    for (const QByteArray& folder : searched.split(':')) {
        const auto state = stateOf((folder.isEmpty() ? QByteArray(".") : folder) + '/' + program);
        if (state == MailServiceState::Present)
            return state;
        if (state == MailServiceState::NotExecutable)
            found = state;
    }
    return found;
}

} // namespace

SendmailTransport::SendmailTransport(QString program, std::chrono::milliseconds limit)
    : program_(std::move(program)), limit_(limit) {}

MailServiceState SendmailTransport::state() const {
    return programState(QFile::encodeName(program_));
}

bool SendmailTransport::send(const OutgoingMail& mail) {
    const auto deadline = Clock::now() + limit_;
    if (mail.addresses.isEmpty() || program_.isEmpty())
        return false;

    UniqueFd attachment;
    if (!mail.attachmentPath.isEmpty()) {
        auto opened =
            vorlane::posix::openRegularFile(QFile::encodeName(mail.attachmentPath).toStdString());
        if (!opened)
            return false;
        attachment = std::move(*opened);
    }
    auto message = buildMimeMessage(mail, attachment.release());
    if (!message)
        return false;

    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return false;
    UniqueFd ours(sockets[0]);
    UniqueFd theirs(sockets[1]);
    UniqueFd writerDone(::eventfd(0, EFD_CLOEXEC));
    if (writerDone.get() < 0)
        return false;

    std::vector<std::string> argv{QFile::encodeName(program_).toStdString(), "-i", "--"};
    for (const QString& address : mail.addresses)
        argv.push_back(address.toUtf8().toStdString());
    const pid_t pid = startProgram(argv, theirs.get());
    theirs.reset();
    if (pid < 0)
        return false;
    const UniqueFd pidFd(openProcessFd(pid));

    bool written = false;
    std::thread writer([&] {
        written = writeMessage(message.get(), ours.get());
        const std::uint64_t one = 1;
        while (::write(writerDone.get(), &one, sizeof one) < 0 && errno == EINTR) {
        }
    });

    int status = -1; // stays a failure unless waitpid reports our child
    bool exited = false;
    const bool inTime = pidFd.get() >= 0 &&
                        waitForBoth(pid, pidFd.get(), writerDone.get(), deadline, exited, status);
    if (!inTime) {
        // The program's whole group goes: whatever it started holds the
        // socket too and would keep the writer blocked.
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        // Wakes a write blocked on a reader that never reads.
        ::shutdown(ours.get(), SHUT_RDWR);
        if (!exited) {
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    writer.join();
    if (!inTime || !written)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace vorlane::sendora
