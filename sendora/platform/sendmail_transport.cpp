// Handing the message to sendmail: written whole into a file that has no name,
// then given to a sendmail started without a shell as its standard input,
// waited for through a process descriptor, bounded in time, always reaped.
//
// Nothing reaches sendmail before the last byte is written: if sendora dies at
// any moment (killed, logged out, Ctrl+C), either no sendmail was started or it
// reads a complete file. Fed from a pipe, a sendmail whose writer died would
// see the end of its input on a cut message, and take it.
#include "sendora/platform/sendmail_transport.h"

#include "posix/anonymous_file.h"
#include "posix/regular_file.h"
#include "posix/spawn.h"
#include "posix/unique_fd.h"
#include "sendora/platform/block_output_stream.h"
#include "sendora/platform/gobject_ptr.h"
#include "sendora/platform/mime_message.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorlane::sendora {
namespace {

using Clock = std::chrono::steady_clock;
using vorlane::posix::UniqueFd;

// Where a program name leads: the path itself when it holds a slash, else the
// first regular, executable file of that name on PATH. `path` is what is
// started, set when the state is Present.
struct Program {
    MailServiceState state = MailServiceState::Missing;
    QByteArray path;
};

Program findProgram(const QByteArray& program) {
    const auto stateOf = [](const QByteArray& path) {
        struct stat info {};
        if (::stat(path.constData(), &info) != 0)
            return MailServiceState::Missing;
        if (S_ISREG(info.st_mode) && ::access(path.constData(), X_OK) == 0)
            return MailServiceState::Present;
        return MailServiceState::NotExecutable;
    };
    if (program.isEmpty())
        return {};
    if (program.contains('/'))
        return {stateOf(program), program};
    const char* pathVariable = ::getenv("PATH");
    const QByteArray searched = pathVariable ? QByteArray(pathVariable) : "/bin:/usr/bin";
    Program found;
    for (const QByteArray& folder : searched.split(':')) {
        const QByteArray path = (folder.isEmpty() ? QByteArray(".") : folder) + '/' + program;
        const auto state = stateOf(path);
        if (state == MailServiceState::Present)
            return {state, path};
        if (state == MailServiceState::NotExecutable)
            found.state = state;
    }
    return found;
}

// Writes the whole message into `fd` in large blocks and rewinds it. Its size,
// or nothing when a write fails (a full disk) or the deadline passes first.
std::optional<off_t> writeMessage(GMimeMessage* message, int fd, Clock::time_point deadline) {
    auto stream = blockOutputStream(fd, 256 * 1024, deadline);
    if (g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, stream.get()) < 0 ||
        g_mime_stream_flush(stream.get()) != 0)
        return std::nullopt;
    const off_t size = ::lseek(fd, 0, SEEK_CUR);
    if (size < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return std::nullopt;
    return size;
}

// Why an attachment could not be opened: a folder is told apart from the
// other files that are not regular ones.
SendFailure attachmentFailure(const QByteArray& path, posix::FileError error) {
    switch (error) {
    case posix::FileError::Missing:
        return SendFailure::AttachmentMissing;
    case posix::FileError::NotRegularFile: {
        struct stat info {};
        if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return SendFailure::AttachmentIsFolder;
        return SendFailure::AttachmentNotAFile;
    }
    case posix::FileError::Unreadable:
    case posix::FileError::TooLarge:
        break;
    }
    return SendFailure::AttachmentUnreadable;
}

// Whether the attachment still has the size it had when opened. The message
// takes that many bytes however long the file grows, and a file that shrank
// ended its writing early: either way the size differs now.
bool sameSize(int fd, off_t size) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_size == size;
}

// A descriptor that becomes readable when the process ends. Called through
// syscall(): the C library's own declaration is not usable from C++ on every
// system the suite builds on.
int openProcessFd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Waits until the program has exited and reaps it, or until the deadline
// (false, the program left as it is). `status` is its wait status, or -1 when
// it could not be reaped.
bool waitForExit(pid_t pid, int pidFd, Clock::time_point deadline, int& status) {
    for (;;) {
        pollfd ended{pidFd, POLLIN, 0};
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        const int ready = ::poll(&ended, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno != EINTR) {
            status = -1;
            return true;
        }
    }
}

} // namespace

SendmailTransport::SendmailTransport(QString program, std::chrono::milliseconds limit)
    : program_(std::move(program)), limit_(limit) {}

MailServiceState SendmailTransport::state() const {
    return findProgram(QFile::encodeName(program_)).state;
}

bool SendmailTransport::send(const OutgoingMail& mail) {
    lastFailure_ = SendFailure::Unexplained;
    return sendOnce(mail);
}

bool SendmailTransport::sendOnce(const OutgoingMail& mail) {
    const auto deadline = Clock::now() + limit_;
    if (mail.addresses.isEmpty())
        return false;
    if (mail.subject.contains(QChar(0))) {
        lastFailure_ = SendFailure::SubjectHoldsNul;
        return false;
    }
    const Program program = findProgram(QFile::encodeName(program_));
    if (program.state != MailServiceState::Present)
        return false;

    UniqueFd attachment;
    off_t attachmentSize = 0;
    if (!mail.attachmentPath.isEmpty()) {
        const QByteArray path = QFile::encodeName(mail.attachmentPath);
        auto opened = vorlane::posix::openRegularFile(path.toStdString());
        struct stat info {};
        if (!opened || ::fstat(opened->get(), &info) != 0) {
            lastFailure_ =
                attachmentFailure(path, opened ? posix::FileError::Unreadable : opened.error());
            return false;
        }
        // Read to exactly this size: the message takes that many bytes however
        // long the file grows, and the size is checked again once it is written.
        attachmentSize = info.st_size;
        attachment = std::move(*opened);
    }
    auto message = buildMimeMessage(mail, attachment.get(), attachmentSize);
    if (!message)
        return false;

    const UniqueFd file =
        vorlane::posix::createAnonymousFile(vorlane::posix::temporaryFolder(), "sendora-message");
    if (!file)
        return false;
    const auto size = writeMessage(message.get(), file.get(), deadline);
    message.reset();
    if (attachment && !sameSize(attachment.get(), attachmentSize)) {
        lastFailure_ = SendFailure::AttachmentChanged;
        return false;
    }
    if (!size || Clock::now() >= deadline)
        return false;
    attachment.reset(); // closes the file

    vorlane::posix::SpawnOptions options;
    options.argv = {program.path.toStdString(), "-i", "--"};
    for (const QString& address : mail.addresses)
        options.argv.push_back(address.toUtf8().toStdString());
    // The program shares the file's offset with `file`: how far it read shows there.
    options.stdinFd = file.get();
    const pid_t pid = vorlane::posix::spawnProcess(options).pid;
    if (pid < 0)
        return false;
    const UniqueFd pidFd(openProcessFd(pid));

    int status = -1; // stays a failure unless waitpid reports our child
    if (!pidFd || !waitForExit(pid, pidFd.get(), deadline, status)) {
        // The program runs in a process group of its own: the whole group
        // goes, with whatever it started.
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    // A program that ended before the end of the message did not take all of it.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           ::lseek(file.get(), 0, SEEK_CUR) >= *size;
}

} // namespace vorlane::sendora
