#include "platform/local_socket.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

// Listeners keep this many connections waiting before a connecting copy has to try again.
constexpr int kListenQueue = 50;
// How long a connecting copy pauses before trying a full queue again.
constexpr int kConnectRetryMs = 10;

// The address of the socket file at path, or none when the path is too long for one.
std::optional<sockaddr_un> Address(const QByteArray& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), path.size());
    return address;
}

UniqueFd NewStreamSocket() {
    return UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

QString SystemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

// A folder of mode 0700 made beside the socket file (named after it), with the socket bound in
// it until it is renamed into place; whatever is left in it goes with it.
class StagingFolder {
  public:
    explicit StagingFolder(const QByteArray& socketPath) {
        QByteArray name = socketPath + ".listen-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~StagingFolder() {
        if (path_.isEmpty()) return;
        unlink(Socket().constData());
        rmdir(path_.constData());
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool Made() const { return !path_.isEmpty(); }
    QByteArray Socket() const { return path_ + "/s"; }

  private:
    QByteArray path_;
};

}  // namespace

UniqueFd ListenLocal(const QString& path, QString* error) {
    const QByteArray target = QFile::encodeName(path);
    if (!Address(target)) {
        *error = QStringLiteral("the path is too long for a socket");
        return {};
    }
    StagingFolder staging(target);
    if (!staging.Made()) {
        *error = SystemError("cannot make a folder beside it");
        return {};
    }
    const QByteArray bound = staging.Socket();
    const std::optional<sockaddr_un> address = Address(bound);
    if (!address) {
        *error = QStringLiteral("the folder's path is too long for a socket");
        return {};
    }
    UniqueFd fd = NewStreamSocket();
    if (!fd.Valid()) {
        *error = SystemError("socket");
        return {};
    }
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        *error = SystemError("bind");
        return {};
    }
    if (listen(fd.Get(), kListenQueue) != 0) {
        *error = SystemError("listen");
        return {};
    }
    // Only its owner may connect; the rename then replaces a socket file left at the path.
    if (chmod(bound.constData(), S_IRWXU) != 0) {
        *error = SystemError("chmod");
        return {};
    }
    if (rename(bound.constData(), target.constData()) != 0) {
        *error = SystemError("rename");
        return {};
    }
    return fd;
}

UniqueFd ConnectLocal(const QString& path, int timeoutMs) {
    const std::optional<sockaddr_un> address = Address(QFile::encodeName(path));
    if (!address) return {};
    UniqueFd fd = NewStreamSocket();
    if (!fd.Valid()) return {};
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 ||
            errno == EISCONN)
            return fd;
        if (errno == EINTR) continue;
        // A local connect does not wait: only a full queue asks to come back later.
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || waited.elapsed() >= timeoutMs) return {};
        poll(nullptr, 0, kConnectRetryMs);
    }
}

std::optional<uid_t> PeerUid(int fd) {
    ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

bool SendWithin(int fd, const QByteArray& bytes, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put =
            send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent),
                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            sent += put;
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0) return false;
        pollfd room = {fd, POLLOUT, 0};
        if (poll(&room, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    }
    return true;
}
