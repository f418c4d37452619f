#include "platform/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>

#include "platform/single_instance_log.h"

namespace {

// One line each way: the later copy announces itself, the running copy answers when done.
constexpr char kStartedLine[] = "pelmora-started\n";
constexpr char kDoneLine[] = "done\n";

constexpr int kConnectTimeoutMs = 2000;
constexpr int kLockTimeoutMs = 5000;

}  // namespace

QString SingleInstanceSocketPath() {
    const QString name = QStringLiteral("pelmora-%1").arg(getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder =
        !runtime.isEmpty() && QDir::isAbsolutePath(runtime) ? runtime : QDir::tempPath();
    return QDir(folder).filePath(name);
}

SingleInstance::SingleInstance(QString socketPath) : path_(std::move(socketPath)) {
    // Owner only: another user can neither reach nor replace the running copy.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOverToRunningCopy() {
    // Looking and listening happen under one lock, so two copies started together cannot both
    // find nothing and both listen.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(kLockTimeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        Listen();
        return false;
    }
    if (locked) lock.unlock();

    qCInfo(lcSingleInstance, "another copy is running: handing over");
    socket.write(kStartedLine);
    socket.flush();
    // The answer may take as long as a dialog stays open; a copy that dies also ends the wait.
    while (socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine())
        socket.waitForReadyRead(-1);
    qCInfo(lcSingleInstance, "the running copy answered");
    return true;
}

void SingleInstance::Listen() {
    if (server_.listen(path_)) return;
    // A copy that died leaves its socket behind: nobody answered on it, so it can go.
    if (server_.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(path_);
        if (server_.listen(path_)) return;
    }
    qCWarning(lcSingleInstance, "cannot listen on %s: %s", qPrintable(path_),
              qPrintable(server_.errorString()));
}

void SingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) return;
            const QByteArray line = socket->readLine();
            if (line != kStartedLine) {
                socket->disconnectFromServer();
                return;
            }
            // The handler may run a nested event loop; the socket may be gone by its end.
            QPointer<QLocalSocket> guard(socket);
            qCInfo(lcSingleInstance, "another copy was started");
            if (handler_) handler_();
            if (!guard) return;
            guard->write(kDoneLine);
            guard->flush();
            guard->disconnectFromServer();
        });
    }
}
