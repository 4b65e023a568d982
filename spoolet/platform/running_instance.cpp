// The running spoolet's local socket and the one-line request a later start sends.
#include "spoolet/platform/running_instance.h"

#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace vorlane::spoolet {
namespace {

constexpr int waitMilliseconds = 1000;
const QByteArray showRequest = QByteArrayLiteral("show\n");

// Whether the other end of a connected local socket runs as this user.
bool sameUser(qintptr fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == getuid();
}

} // namespace

QString RunningInstance::defaultPath() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/vorlane-spoolet");
    return QStringLiteral("/tmp/vorlane-spoolet-%1").arg(getuid());
}

RunningInstance::RunningInstance(QString socketPath) : path_(std::move(socketPath)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, [this] { answer(); });
}

bool RunningInstance::askToShow() {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(waitMilliseconds) || !sameUser(socket.socketDescriptor()))
        return false;
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(waitMilliseconds))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool RunningInstance::listen(std::function<void()> show) {
    show_ = std::move(show);
    if (server_.listen(path_))
        return true;
    // Left by a spoolet that ended without cleaning up: nobody answers there.
    if (server_.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(path_);
        if (probe.waitForConnected(waitMilliseconds))
            return false;
        QLocalServer::removeServer(path_);
        return server_.listen(path_);
    }
    return false;
}

void RunningInstance::answer() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // One short line; anything longer is not a request of ours.
            if (socket->bytesAvailable() > 64) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == showRequest && show_)
                show_();
            socket->disconnectFromServer();
        });
    }
}

} // namespace vorlane::spoolet
