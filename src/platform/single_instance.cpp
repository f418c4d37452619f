#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <cerrno>
#include <optional>

#include "platform/single_instance_log.h"
#include "platform/startup_notification.h"

namespace {

// One line each way: the later copy announces itself, the running copy answers at once.
constexpr char kStartedWord[] = "pelmora-started";
constexpr char kDoneLine[] = "done\n";
constexpr int kLongestRequestLine = 2048;

constexpr int kConnectTimeoutMs = 1000;
// The lock is held only while a copy looks for another and starts listening.
constexpr int kLockWaitMs = 1000;
constexpr int kLockPollMs = 20;
constexpr int kLongestToken = 512;

QByteArray Local(const QString& path) {
    return QFile::encodeName(path);
}

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUid(qintptr descriptor) {
    ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (descriptor < 0 ||
        getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

bool IsOurs(qintptr descriptor) {
    const std::optional<uid_t> uid = PeerUid(descriptor);
    return uid && *uid == getuid();
}

// What is wrong with an existing path of the given type for this user, or nothing.
QString Untrusted(const QString& path, mode_t type, const char* typeName) {
    struct stat info = {};
    if (lstat(Local(path).constData(), &info) != 0) return {};
    if ((info.st_mode & S_IFMT) != type)
        return QStringLiteral("%1 is not a %2").arg(path, QString::fromLatin1(typeName));
    if (info.st_uid != getuid())
        return QStringLiteral("%1 belongs to user %2").arg(path).arg(info.st_uid);
    return {};
}

bool ValidToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > kLongestToken) return false;
    for (char c : token)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// The per-user lock that keeps two copies started together from both listening. Held for its
// life; another copy that holds it for more than a moment is waited for only briefly.
class InstanceLock {
  public:
    explicit InstanceLock(const QString& path) {
        if (const QString problem = Untrusted(path, S_IFREG, "file"); !problem.isEmpty()) {
            qCWarning(lcSingleInstance, "not using the lock file: %s", qPrintable(problem));
            return;
        }
        fd_ = open(Local(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        struct stat info = {};
        if (fstat(fd_, &info) != 0 || info.st_uid != getuid() || !S_ISREG(info.st_mode)) {
            Release();
            return;
        }
        QElapsedTimer waited;
        waited.start();
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (waited.elapsed() >= kLockWaitMs) {
                qCInfo(lcSingleInstance, "the lock stays held: going on without it");
                Release();
                return;
            }
            QThread::msleep(kLockPollMs);
        }
    }
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    void Release() {
        if (fd_ >= 0) close(fd_);  // closing drops the lock
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

}  // namespace

QString SingleInstanceSocketPath() {
    const QString name = QStringLiteral("pelmora-%1").arg(getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) return QDir(runtime).filePath(name);
    // The temp folder is shared by every user: the socket goes in a folder of this user's own.
    return QDir(QDir(QDir::tempPath()).filePath(name)).filePath(name);
}

QString PrepareSingleInstanceFolder(const QString& folder) {
    const QByteArray local = Local(folder);
    if (mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot make %1").arg(folder);
    if (const QString problem = Untrusted(folder, S_IFDIR, "folder"); !problem.isEmpty())
        return problem;
    struct stat info = {};
    if (lstat(local.constData(), &info) != 0) return QStringLiteral("cannot read %1").arg(folder);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("other users may write in %1").arg(folder);
    return {};
}

QByteArray StartRequestLine(const StartRequest& request) {
    QByteArray line = kStartedWord;
    if (ValidToken(request.activationToken)) line += " xdg-activation=" + request.activationToken;
    if (ValidToken(request.startupId)) line += " startup-id=" + request.startupId;
    return line + '\n';
}

bool ParseStartRequestLine(const QByteArray& line, StartRequest* request) {
    if (!line.endsWith('\n')) return false;
    const QList<QByteArray> words = line.chopped(1).split(' ');
    if (words.isEmpty() || words.front() != kStartedWord) return false;
    StartRequest parsed;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        const qsizetype equals = word.indexOf('=');
        if (equals <= 0) return false;
        const QByteArray name = word.left(equals);
        const QByteArray value = word.mid(equals + 1);
        if (!ValidToken(value)) return false;
        if (name == "xdg-activation")
            parsed.activationToken = value;
        else if (name == "startup-id")
            parsed.startupId = value;
        // Other names are for later versions; they are skipped.
    }
    *request = parsed;
    return true;
}

SingleInstance::SingleInstance(QString socketPath) : path_(std::move(socketPath)) {
    // Owner only: another user can neither reach nor replace the running copy.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOverToRunningCopy() {
    const QString folder = QFileInfo(path_).absolutePath();
    if (const QString problem = PrepareSingleInstanceFolder(folder); !problem.isEmpty()) {
        qCWarning(lcSingleInstance, "cannot tell whether another copy runs (%s): starting anyway",
                  qPrintable(problem));
        return false;
    }
    // Looking and listening happen under one lock, so two copies started together cannot both
    // find nothing and both listen.
    InstanceLock lock(path_ + QStringLiteral(".lock"));
    if (const QString problem = Untrusted(path_, S_IFSOCK, "socket"); !problem.isEmpty()) {
        qCWarning(lcSingleInstance, "not using the socket (%s): starting anyway",
                  qPrintable(problem));
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        Listen();
        return false;
    }
    lock.Release();
    return AskRunningCopy(socket);
}

bool SingleInstance::AskRunningCopy(QLocalSocket& socket) {
    if (!IsOurs(socket.socketDescriptor())) {
        qCWarning(lcSingleInstance, "%s is held by another user's program: starting anyway",
                  qPrintable(path_));
        return false;
    }
    qCInfo(lcSingleInstance, "another copy is running: handing over");
    const StartRequest request{qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
    socket.write(StartRequestLine(request));
    socket.flush();

    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && socket.bytesAvailable() < kLongestRequestLine &&
           socket.state() == QLocalSocket::ConnectedState) {
        const qint64 left = kSingleInstanceAnswerTimeoutMs - waited.elapsed();
        if (left <= 0) break;
        socket.waitForReadyRead(static_cast<int>(left));
    }
    if (socket.canReadLine() && socket.readLine() == kDoneLine) {
        qCInfo(lcSingleInstance, "the running copy answered");
        return true;
    }
    if (waited.elapsed() >= kSingleInstanceAnswerTimeoutMs) {
        qCWarning(lcSingleInstance,
                  "another copy seems to be running but gave no answer within %d seconds: "
                  "starting anyway",
                  kSingleInstanceAnswerTimeoutMs / 1000);
    } else {
        qCWarning(lcSingleInstance,
                  "what listens at %s did not answer as the reader does: starting anyway",
                  qPrintable(path_));
    }
    return false;
}

void SingleInstance::Listen() {
    if (server_.listen(path_)) return;
    // A copy that died leaves its socket behind: nobody answered on it, and it is this user's
    // (checked before connecting), so it can go.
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
        if (!IsOurs(socket->socketDescriptor())) {
            qCWarning(lcSingleInstance, "dropped a connection from another user");
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() >= kLongestRequestLine) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kLongestRequestLine);
            StartRequest request;
            if (!ParseStartRequestLine(line, &request)) {
                socket->disconnectFromServer();
                return;
            }
            // The answer goes before anything else, so the later copy never waits on a dialog.
            qCInfo(lcSingleInstance, "another copy was started%s%s",
                   request.activationToken.isEmpty() ? "" : ", with an activation token",
                   request.startupId.isEmpty() ? "" : ", with a startup id");
            socket->write(kDoneLine);
            socket->flush();
            socket->disconnectFromServer();
            // The window system takes the token from the environment when it next activates a
            // window of this program.
            if (!request.activationToken.isEmpty())
                qputenv("XDG_ACTIVATION_TOKEN", request.activationToken);
            // On X11 the launcher shows its busy cursor until it is told that this start has
            // ended; Qt tells it only for the id this copy was started with, and reads no later
            // id from the environment.
            if (!request.startupId.isEmpty()) EndStartupNotification(request.startupId);
            if (handler_) handler_();
        });
    }
}
