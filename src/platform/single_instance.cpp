#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/local_socket.h"
#include "platform/single_instance_log.h"
#include "platform/startup_notification.h"

namespace {

// One line each way: the later copy announces itself, the running copy answers at once.
constexpr char kStartedWord[] = "pelmora-started";
constexpr char kDoneLine[] = "done\n";
constexpr int kLongestRequestLine = 2048;

constexpr int kConnectTimeoutMs = 1000;
// A later copy sends its request as soon as it is connected; a connection silent for this long
// is not one, and is closed so that it holds no descriptor.
constexpr int kRequestTimeoutMs = 2000;
// Connections waiting for their request at once. A later copy is answered within milliseconds,
// so even a script starting many copies together stays far below this, while a flood of idle
// connections holds at most this many descriptors, and never more than a quarter of the
// process's limit: the reader's own files, pipes and window-system connections need the rest
// (the event loop aborts when it cannot make a pipe). The connection waiting longest makes room
// for a new one.
constexpr size_t kMostPendingConnections = 64;
constexpr size_t kPendingShareOfDescriptors = 4;
// How long taking connections pauses when it fails for want of descriptors or memory.
constexpr int kAcceptRetryMs = 250;
// The lock is held only while a copy looks for another and starts listening.
constexpr int kLockWaitMs = 1000;
constexpr int kLockPollMs = 20;
constexpr int kLongestToken = 512;

QByteArray Local(const QString& path) {
    return QFile::encodeName(path);
}

// Whether the process at the other end of a connected local socket runs as this user.
bool IsOurs(int socket) {
    const std::optional<uid_t> uid = PeerUid(socket);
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

// How many connections may wait for their request under this process's descriptor limit.
size_t MostPendingConnections() {
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kMostPendingConnections;
    return std::clamp<size_t>(limit.rlim_cur / kPendingShareOfDescriptors, 1,
                              kMostPendingConnections);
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
        fd_.Reset(open(Local(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd_.Valid()) return;
        struct stat info = {};
        if (fstat(fd_.Get(), &info) != 0 || info.st_uid != getuid() || !S_ISREG(info.st_mode)) {
            Release();
            return;
        }
        QElapsedTimer waited;
        waited.start();
        while (flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (waited.elapsed() >= kLockWaitMs) {
                qCInfo(lcSingleInstance, "the lock stays held: going on without it");
                Release();
                return;
            }
            QThread::msleep(kLockPollMs);
        }
    }
    void Release() { fd_.Reset(); }  // closing drops the lock

  private:
    UniqueFd fd_;
};

}  // namespace

QString SingleInstanceSocketPath() {
    const QString name = QStringLiteral("pelmora-%1").arg(getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) return QDir(runtime).filePath(name);
    // Without a runtime folder the socket goes in a folder of this user's own under the user's
    // cache folder: in the shared temp folder another user could take the name first and keep
    // every start from finding the running copy.
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) {
        const QString home = qEnvironmentVariable("HOME");
        cache = !home.isEmpty() && QDir::isAbsolutePath(home) ? QDir(home).filePath(".cache")
                                                              : QString();
    }
    if (!cache.isEmpty()) {
        const QString path = QDir(QDir(cache).filePath(name)).filePath(name);
        if (Local(path).size() <= kLongestListenPath) return path;
    }
    // No home, or one whose path is too long for a socket: a folder of this user's own in the
    // temp folder, which the folder checks refuse when another user holds it.
    return QDir(QDir(QDir::tempPath()).filePath(name)).filePath(name);
}

QString PrepareSingleInstanceFolder(const QString& folder) {
    const QByteArray local = Local(folder);
    // The user's cache folder may not exist yet on a new account.
    QDir().mkpath(QFileInfo(folder).absolutePath());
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

// A connection from a later copy whose request line has not all arrived.
struct SingleInstance::PendingRequest {
    UniqueFd socket;
    QByteArray received;
    // Children of the SingleInstance, switched off when the connection ends and deleted later.
    QSocketNotifier* notifier = nullptr;
    QTimer* deadline = nullptr;
};

SingleInstance::SingleInstance(QString socketPath) : path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    StopListening();
}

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
    const UniqueFd socket = ConnectLocal(path_, kConnectTimeoutMs);
    if (!socket.Valid()) {
        Listen();
        return false;
    }
    lock.Release();
    return AskRunningCopy(socket.Get());
}

bool SingleInstance::AskRunningCopy(int socket) {
    if (!IsOurs(socket)) {
        qCWarning(lcSingleInstance, "%s is held by another user's program: starting anyway",
                  qPrintable(path_));
        return false;
    }
    qCInfo(lcSingleInstance, "another copy is running: handing over");
    QElapsedTimer waited;
    waited.start();
    const StartRequest request{qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
    bool connected = SendWithin(socket, StartRequestLine(request), kSingleInstanceAnswerTimeoutMs);

    // One line is waited for; a listener that sends more than a request's worth without a line
    // end, ends the connection or lets the time run out is not the reader.
    QByteArray answer;
    while (connected && !answer.contains('\n') && answer.size() < kLongestRequestLine) {
        const qint64 left = kSingleInstanceAnswerTimeoutMs - waited.elapsed();
        if (left <= 0) break;
        pollfd readable = {socket, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char chunk[256];
        const ssize_t got = recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0)
            answer.append(chunk, got);
        else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            connected = false;
    }
    const qsizetype lineEnd = answer.indexOf('\n');
    if (lineEnd >= 0 && answer.left(lineEnd + 1) == kDoneLine) {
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
    // The socket file is this user's or absent (checked before connecting) and nobody answered
    // on it: a file a copy that died left behind is replaced.
    QString problem;
    UniqueFd listener = ListenLocal(path_, &problem);
    if (!listener.Valid()) {
        qCWarning(lcSingleInstance, "cannot listen on %s: %s", qPrintable(path_),
                  qPrintable(problem));
        return;
    }
    listener_ = std::move(listener);
    listenerNotifier_ = new QSocketNotifier(listener_.Get(), QSocketNotifier::Read, this);
    connect(listenerNotifier_, &QSocketNotifier::activated, this,
            &SingleInstance::AcceptConnections);
}

void SingleInstance::StopListening() {
    if (!listener_.Valid()) return;
    // The notifier may be the one whose signal is being handled: it goes once that is over.
    listenerNotifier_->setEnabled(false);
    listenerNotifier_->deleteLater();
    listenerNotifier_ = nullptr;
    listener_.Reset();
    unlink(Local(path_).constData());
}

void SingleInstance::AcceptConnections() {
    while (listener_.Valid()) {
        UniqueFd socket(accept4(listener_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                acceptFailing_ = false;
                return;
            }
            // Out of descriptors: the connection waiting longest for its request gives its
            // descriptor up.
            if ((errno == EMFILE || errno == ENFILE) && !pending_.empty()) {
                EndConnection(*pending_.front());
                continue;
            }
            // Nothing of this listener's own to give up: later copies must still find it, so it
            // keeps its socket and tries again shortly.
            if (!acceptFailing_)
                qCWarning(lcSingleInstance,
                          "cannot take connections on %s (%s): trying again shortly",
                          qPrintable(path_), strerror(errno));
            acceptFailing_ = true;
            PauseAccepting();
            return;
        }
        if (!IsOurs(socket.Get())) {
            qCWarning(lcSingleInstance, "dropped a connection from another user");
            continue;
        }
        if (pending_.size() >= MostPendingConnections()) {
            qCInfo(lcSingleInstance, "too many connections wait for a request: closing the oldest");
            EndConnection(*pending_.front());
        }
        auto pending = std::make_shared<PendingRequest>();
        pending->socket = std::move(socket);
        // The notifier and the timer share the record; it goes once both have gone.
        pending->notifier = new QSocketNotifier(pending->socket.Get(), QSocketNotifier::Read, this);
        connect(pending->notifier, &QSocketNotifier::activated, this,
                [this, pending] { ReadRequest(*pending); });
        pending->deadline = new QTimer(this);
        pending->deadline->setSingleShot(true);
        connect(pending->deadline, &QTimer::timeout, this, [this, pending] {
            qCInfo(lcSingleInstance, "closed a connection that sent no request in time");
            EndConnection(*pending);
        });
        pending->deadline->start(kRequestTimeoutMs);
        pending_.push_back(std::move(pending));
    }
}

void SingleInstance::PauseAccepting() {
    QSocketNotifier* notifier = listenerNotifier_;
    notifier->setEnabled(false);
    // Tied to the notifier: a listener stopped meanwhile takes the retry with it.
    QTimer::singleShot(kAcceptRetryMs, notifier, [notifier] { notifier->setEnabled(true); });
}

void SingleInstance::EndConnection(PendingRequest& pending) {
    if (!pending.socket.Valid()) return;
    // Either may be the object whose signal is being handled: they go once that is over.
    pending.notifier->setEnabled(false);
    pending.notifier->deleteLater();
    pending.deadline->stop();
    pending.deadline->deleteLater();
    pending.socket.Reset();
    std::erase_if(pending_, [&](const std::shared_ptr<PendingRequest>& held) {
        return held.get() == &pending;
    });
}

void SingleInstance::ReadRequest(PendingRequest& pending) {
    bool ended = false;
    while (pending.received.size() < kLongestRequestLine) {
        char chunk[512];
        const ssize_t got = recv(pending.socket.Get(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            pending.received.append(chunk, got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    const qsizetype lineEnd = pending.received.indexOf('\n');
    const bool haveLine = lineEnd >= 0 && lineEnd < kLongestRequestLine;
    // Waits for the rest of the line while the connection lasts and the line may still come.
    if (!haveLine && !ended && pending.received.size() < kLongestRequestLine) return;

    StartRequest request;
    const bool understood =
        haveLine && ParseStartRequestLine(pending.received.left(lineEnd + 1), &request);
    // The answer goes before anything else, so the later copy never waits on a dialog.
    if (understood) {
        qCInfo(lcSingleInstance, "another copy was started%s%s",
               request.activationToken.isEmpty() ? "" : ", with an activation token",
               request.startupId.isEmpty() ? "" : ", with a startup id");
        SendWithin(pending.socket.Get(), kDoneLine, 0);
    }
    // Either way the connection ends here.
    EndConnection(pending);
    if (!understood) return;

    // The window system takes the token from the environment when it next activates a window
    // of this program.
    if (!request.activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", request.activationToken);
    // On X11 the launcher shows its busy cursor until it is told that this start has ended; Qt
    // tells it only for the id this copy was started with, and reads no later id from the
    // environment.
    if (!request.startupId.isEmpty()) EndStartupNotification(request.startupId);
    // A copy, since the handler may end this object (a quit from a dialog it runs).
    if (const std::function<void()> handler = handler_) handler();
}
