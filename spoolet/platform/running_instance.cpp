// The running spoolet's local socket and the one-line request a later start
// sends, on a plain AF_UNIX socket: the program needs no network library.
#include "spoolet/platform/running_instance.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorlane::spoolet {
namespace {

constexpr int waitMilliseconds = 1000;
const QByteArray showRequest = QByteArrayLiteral("show\n");
// One short line; anything longer is not a request of ours.
constexpr qsizetype longestRequest = 64;
constexpr int backlog = 8;

std::optional<sockaddr_un> addressOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, name.constData(), name.size());
    return address;
}

const sockaddr* asSockaddr(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// Whether the other end of a connected local socket runs as this user.
bool sameUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

// A socket connected to address, whose connect and writes give up after
// waitMilliseconds (a listener with a full backlog makes connect wait).
// Nothing when it did not connect; then `error` says why.
posix::UniqueFd connectTo(const sockaddr_un& address, int& error) {
    posix::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const timeval wait{waitMilliseconds / 1000, (waitMilliseconds % 1000) * 1000};
    if (!fd || ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0 ||
        ::connect(fd.get(), asSockaddr(address), sizeof address) != 0) {
        error = errno;
        return {};
    }
    return fd;
}

} // namespace

// One later start's connection, while its request line comes in.
struct RunningInstance::Request : QObject {
    explicit Request(posix::UniqueFd connection)
        : fd(std::move(connection)), readable(fd.get(), QSocketNotifier::Read) {
        deadline.setSingleShot(true);
    }

    posix::UniqueFd fd;
    QSocketNotifier readable; // goes before the descriptor is closed
    QTimer deadline;
    QByteArray received;
};

QString RunningInstance::defaultPath() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/vorlane-spoolet");
    return QStringLiteral("/tmp/vorlane-spoolet-%1").arg(getuid());
}

RunningInstance::RunningInstance(QString socketPath) : path_(std::move(socketPath)) {}

RunningInstance::~RunningInstance() {
    if (!listening_)
        return;
    // Unless another start has since put its own socket there.
    const QByteArray name = QFile::encodeName(path_);
    struct stat now {};
    if (::lstat(name.constData(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_)
        ::unlink(name.constData());
}

bool RunningInstance::askToShow() {
    const auto address = addressOf(path_);
    int error = 0;
    const posix::UniqueFd fd = address ? connectTo(*address, error) : posix::UniqueFd();
    if (!fd || !sameUser(fd.get()))
        return false;
    return ::send(fd.get(), showRequest.constData(), showRequest.size(), MSG_NOSIGNAL) ==
           showRequest.size();
}

bool RunningInstance::listen(std::function<void()> show) {
    show_ = std::move(show);
    if (listening_)
        return true;
    if (const int failed = bindAndListen()) {
        const auto address = addressOf(path_);
        if (!address || failed != EADDRINUSE)
            return false;
        // Left by a spoolet that ended without cleaning up: nobody answers
        // there. Only a socket of this user's is taken over.
        int error = 0;
        if (connectTo(*address, error) || (error != ECONNREFUSED && error != ENOENT))
            return false;
        struct stat left {};
        if (::lstat(address->sun_path, &left) == 0) {
            if (!S_ISSOCK(left.st_mode) || left.st_uid != getuid() ||
                ::unlink(address->sun_path) != 0)
                return false;
        }
        if (bindAndListen() != 0)
            return false;
    }
    waiting_ = std::make_unique<QSocketNotifier>(listening_.get(), QSocketNotifier::Read);
    QObject::connect(waiting_.get(), &QSocketNotifier::activated, [this] { acceptWaiting(); });
    return true;
}

int RunningInstance::bindAndListen() {
    const auto address = addressOf(path_);
    if (!address)
        return ENAMETOOLONG;
    posix::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // The socket file takes the socket's own mode: only this user may connect.
    if (!fd || ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0 ||
        ::bind(fd.get(), asSockaddr(*address), sizeof *address) != 0)
        return errno;
    struct stat made {};
    if (::lstat(address->sun_path, &made) != 0 || ::listen(fd.get(), backlog) != 0) {
        const int error = errno;
        ::unlink(address->sun_path);
        return error;
    }
    device_ = made.st_dev;
    inode_ = made.st_ino;
    listening_ = std::move(fd);
    return 0;
}

void RunningInstance::acceptWaiting() {
    for (;;) {
        posix::UniqueFd fd(
            ::accept4(listening_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd)
            return; // none left
        if (!sameUser(fd.get()))
            continue; // closed unread
        auto request = std::make_unique<Request>(std::move(fd));
        Request* const r = request.get();
        QObject::connect(&r->readable, &QSocketNotifier::activated, r, [this, r] { readFrom(r); });
        // A start that connects and says nothing is not waited for.
        QObject::connect(&r->deadline, &QTimer::timeout, r, [this, r] { drop(r); });
        r->deadline.start(waitMilliseconds);
        requests_.push_back(std::move(request));
    }
}

void RunningInstance::readFrom(Request* request) {
    // One byte past the longest request tells a longer one.
    char buffer[longestRequest + 1];
    const qsizetype room = longestRequest + 1 - request->received.size();
    const ssize_t got = ::recv(request->fd.get(), buffer, room, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        drop(request); // ended or failed before a whole line
        return;
    }
    request->received.append(buffer, got);
    const qsizetype end = request->received.indexOf('\n');
    if (request->received.size() > longestRequest) {
        drop(request);
        return;
    }
    if (end < 0)
        return; // more to come, within the deadline
    const bool asked = request->received.left(end + 1) == showRequest;
    drop(request);
    if (asked && show_)
        show_();
}

void RunningInstance::drop(Request* request) {
    request->readable.setEnabled(false);
    request->deadline.stop();
    request->fd.reset();
    const auto held = std::find_if(requests_.begin(), requests_.end(),
                                   [request](const auto& r) { return r.get() == request; });
    if (held == requests_.end())
        return;
    // It may be the sender of the signal being handled.
    held->release()->deleteLater();
    requests_.erase(held);
}

} // namespace vorlane::spoolet
