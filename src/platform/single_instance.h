#pragma once
// One running copy per user. The first copy listens on a per-user local socket that only its own
// user can reach; a later copy connects, tells it that it was started, waits for its answer and
// ends. The running copy decides what a second start means, since only it knows what is in front.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

// $XDG_RUNTIME_DIR/pelmora-<uid> (the per-user runtime folder), or the same name in the temp
// folder when there is no runtime folder.
QString SingleInstanceSocketPath();

class SingleInstance : public QObject {
  public:
    explicit SingleInstance(QString socketPath = SingleInstanceSocketPath());
    ~SingleInstance() override;

    // Looks for a running copy. When one answers, it has been told of this start and has handled
    // it: returns true and this copy should end. Otherwise this copy starts listening (removing a
    // socket left by a copy that died) and false is returned.
    bool HandOverToRunningCopy();

    // Runs once for each later start, on the GUI thread; the later copy gets its answer when the
    // handler returns. The handler may run a modal dialog.
    void SetStartHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    bool IsListening() const { return server_.isListening(); }
    const QString& SocketPath() const { return path_; }

  private:
    bool AskRunningCopy();
    void Listen();
    void AcceptConnections();

    QString path_;
    QLocalServer server_;
    std::function<void()> handler_;
};
