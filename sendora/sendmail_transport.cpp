// Handing the message to sendmail: started without a shell, fed through a
// socket, bounded in time, always reaped.
#include "sendora/sendmail_transport.h"

#include "posix/regular_file.h"
#include "posix/unique_fd.h"
#include "sendora/block_output_stream.h"
#include "sendora/mime_message.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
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

} // namespace

SendmailTransport::SendmailTransport(QString program, std::chrono::milliseconds limit)
    : program_(std::move(program)), limit_(limit) {}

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

    std::vector<std::string> argv{program_.toLocal8Bit().toStdString(), "-i", "--"};
    for (const QString& address : mail.addresses)
        argv.push_back(address.toUtf8().toStdString());
    const pid_t pid = startProgram(argv, theirs.get());
    theirs.reset();
    if (pid < 0)
        return false;

    std::atomic<bool> writing{true};
    bool written = false;
    std::thread writer([&] {
        written = writeMessage(message.get(), ours.get());
        writing = false;
    });

    int status = -1; // stays a failure unless waitpid reports our child
    bool exited = false;
    bool timedOut = false;
    while (!exited || writing) {
        if (!exited) {
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            exited = r == pid || (r < 0 && errno != EINTR);
        }
        if (exited && !writing)
            break;
        if (Clock::now() >= deadline) {
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (timedOut) {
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
    if (timedOut || !written)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace vorlane::sendora
