#pragma once
// One running copy per user. The first copy listens on a per-user local socket that only its own
// user can reach; a later copy connects, tells it that it was started (with the desktop's
// activation token), waits a few seconds at most for its answer and ends. The running copy decides
// what a second start means, since only it knows what is in front.
//
// Nothing another user controls is trusted: the folder, the lock file and the socket must belong
// to this user (and the folder be closed to others), and the process at the other end of the
// socket must run as this user, checked on both ends. A listener that is frozen, foreign or
// answers nonsense does not keep the user out: the new copy says so on stderr and starts normally.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/unique_fd.h"

class QSocketNotifier;

// $XDG_RUNTIME_DIR/pelmora-<uid> (the per-user runtime folder), or, when there is no usable
// runtime folder, the same name in a folder pelmora-<uid> of mode 0700 in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), or in the temp folder when there is no home or its path
// would be too long for a socket.
QString SingleInstanceSocketPath();

// Whether a folder may hold the socket: it exists (it is made, mode 0700, with the folders above
// it), is a folder and not a link, belongs to this user, and no other user may write in it.
// Returns an empty text when it may, else what is wrong.
QString PrepareSingleInstanceFolder(const QString& folder);

// How long a later copy waits for the running copy's answer.
inline constexpr int kSingleInstanceAnswerTimeoutMs = 3000;

// What a later start hands over: the desktop's tokens that let the running copy take the focus
// (Wayland's XDG_ACTIVATION_TOKEN) and end the launcher's busy cursor (X11's DESKTOP_STARTUP_ID).
struct StartRequest {
    QByteArray activationToken;
    QByteArray startupId;
};

// The request line a later copy sends, and its reading by the running copy (none for anything
// else). Tokens with characters other than printable ASCII, or longer than 512 bytes, are left out.
QByteArray StartRequestLine(const StartRequest& request);
bool ParseStartRequestLine(const QByteArray& line, StartRequest* request);

class SingleInstance : public QObject {
  public:
    explicit SingleInstance(QString socketPath = SingleInstanceSocketPath());
    ~SingleInstance() override;

    // Looks for a running copy. When one answers, it has been told of this start: returns true
    // and this copy should end. Otherwise false: this copy starts listening (removing a socket
    // left by a copy that died), or, when something it cannot trust holds the socket or nothing
    // answers in time, says so on stderr and goes on without listening.
    bool HandOverToRunningCopy();

    // Runs once for each later start, on the GUI thread, after the later copy has its answer, the
    // start's activation token is in the environment, where the window system takes it on the
    // next activation, and the launcher has been told that the start with its startup id ended
    // (X11). The handler may run a modal dialog.
    void SetStartHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    bool IsListening() const { return listener_.Valid(); }
    const QString& SocketPath() const { return path_; }

  private:
    struct PendingRequest;

    bool AskRunningCopy(int socket);
    void Listen();
    // Closes the listening socket and removes its file.
    void StopListening();
    void AcceptConnections();
    // Stops taking connections for a moment; the listening socket and its file stay.
    void PauseAccepting();
    void ReadRequest(PendingRequest& pending);
    // Closes a connection and forgets it; one already closed is left alone.
    void EndConnection(PendingRequest& pending);

    QString path_;
    UniqueFd listener_;
    QSocketNotifier* listenerNotifier_ = nullptr;  // a child of this while listening
    std::function<void()> handler_;
    // Connections whose request has not all arrived, the one accepted first at the front.
    std::vector<std::shared_ptr<PendingRequest>> pending_;
    bool acceptFailing_ = false;  // said once until connections can be taken again
};
