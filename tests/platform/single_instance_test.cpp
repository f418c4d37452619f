// The single-instance socket in one process: a socket left by a copy that died, who may reach it,
// and what the running copy does when another copy starts.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/single_instance_answer.h"
#include "platform/unique_fd.h"

namespace {

// A listening socket at path that is not the reader. With answer empty it accepts (the kernel
// does) and never answers; else it answers that text to the first connection and closes it.
class ForeignListener {
  public:
    // Binds and listens with a backlog of 4; bound_ is true only when both succeed. With an
    // answer, one thread accepts a single connection; with none, connections wait in the kernel's
    // queue and are never read.
    ForeignListener(const QString& path, std::string answer) : answer_(std::move(answer)) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(fd_, 4) == 0;
        if (bound_ && !answer_.empty()) {
            // The thread reads fd_ and answer_, which are both set before it starts.
            responder_ = std::thread([this] {
                const int client = accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                char buffer[256];
                // One read takes whatever arrives first and throws it away; the answer is written
                // whatever the request was.
                [[maybe_unused]] const ssize_t got = read(client, buffer, sizeof buffer);
                [[maybe_unused]] const ssize_t put = write(client, answer_.data(), answer_.size());
                close(client);
            });
        }
    }
    ~ForeignListener() {
        // Shutting the listening socket down makes an accept still blocked in the thread return
        // with an error, so the join below does not hang.
        shutdown(fd_, SHUT_RDWR);
        if (responder_.joinable()) responder_.join();
        close(fd_);
    }
    bool Bound() const { return bound_; }

  private:
    int fd_ = -1;
    bool bound_ = false;
    std::string answer_;
    std::thread responder_;
};

// A socket file with nobody listening, as a copy that was killed leaves it.
void LeaveDeadSocket(const QString& path) {
    // Binding creates the socket file; closing without listen or unlink leaves a file on which
    // every connect is refused.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::strncpy(address.sun_path, bytes.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A plain client connected to the socket at path, or none.
UniqueFd ConnectTo(const QString& path) {
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
    // A failed connect gives an empty UniqueFd, which callers check with Valid().
    if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
    return fd;
}

void Send(const UniqueFd& fd, const QByteArray& bytes) {
    // MSG_NOSIGNAL turns a peer that has already closed into an error instead of a SIGPIPE that
    // would end the test; the whole buffer must go in one call.
    ASSERT_EQ(send(fd.Get(), bytes.constData(), bytes.size(), MSG_NOSIGNAL), bytes.size());
}

// What the running copy sends back until it ends the connection, while its events are handled.
// Stops after timeoutMs with what came so far; *ended tells whether the connection ended.
QByteArray ReplyUntilClosed(const UniqueFd& fd, bool* ended, int timeoutMs = 1000) {
    // Handles Qt events on every turn, so a SingleInstance living on this same thread can accept
    // and answer while the test waits; the 10 ms poll keeps the loop turning. A recv of 0 (the
    // peer closed) or an error marks the end.
    QByteArray reply;
    *ended = false;
    QElapsedTimer waited;
    waited.start();
    while (!*ended && waited.elapsed() < timeoutMs) {
        QApplication::processEvents();
        pollfd readable = {fd.Get(), POLLIN, 0};
        if (poll(&readable, 1, 10) <= 0) continue;
        char chunk[64];
        const ssize_t got = recv(fd.Get(), chunk, sizeof chunk, 0);
        if (got > 0)
            reply.append(chunk, got);
        else
            *ended = true;
    }
    return reply;
}

// Counts the entries of /proc/self/fd, so Linux only; the listing's own descriptor is counted each
// time, so two counts still compare.
size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// With an absolute runtime folder the socket is that folder plus "pelmora-" and the user id.
TEST(SingleInstanceTest, SocketIsPerUserInTheRuntimeFolderOrAFolderOfItsOwn) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/1234");
    const QString name = QStringLiteral("pelmora-%1").arg(getuid());
    EXPECT_EQ(SingleInstanceSocketPath(), QStringLiteral("/run/user/1234/") + name);
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    // For uid 1000 this is "/pelmora-1000/pelmora-1000", a folder named for the user holding the
    // socket of the same name.
    const QString own = QStringLiteral("/") + name + QStringLiteral("/") + name;
    // Six characters and 80 more: with "/.cache" and own added the path is at least 113
    // characters, more than the 108 bytes of sun_path on Linux, so the temp folder is expected.
    const QString longHome = QStringLiteral("/home/") + QString(80, QLatin1Char('h'));
    // Without a usable runtime folder: a folder of this user's own in the user's cache folder,
    // never in the shared temp folder where another user could take the name first; the temp
    // folder only without a home, or with one too long for a socket's path.
    const struct {
        const char* cache;
        QString home;
        QString expected;
    } cases[] = {
        {"/home/u/.cache-x", QStringLiteral("/home/u"), QStringLiteral("/home/u/.cache-x") + own},
        {"", QStringLiteral("/home/u"), QStringLiteral("/home/u/.cache") + own},
        {"relative", QStringLiteral("/home/u"), QStringLiteral("/home/u/.cache") + own},
        {"", QString(), QDir::tempPath() + own},
        {"", longHome, QDir::tempPath() + own},
    };
    // A relative runtime folder and an empty one are both unusable; every case runs under each.
    for (const char* unusable : {"relative/folder", ""}) {
        qputenv("XDG_RUNTIME_DIR", unusable);
        for (const auto& c : cases) {
            qputenv("XDG_CACHE_HOME", c.cache);
            qputenv("HOME", c.home.toLocal8Bit());
            // The cases show that a relative XDG_CACHE_HOME is ignored as an empty one is, falling
            // back to HOME's .cache.
            EXPECT_EQ(SingleInstanceSocketPath(), c.expected) << c.cache << " " << c.home.size();
        }
    }
    // The loop uses EXPECT only, so these restores run even when a case fails.
    qputenv("XDG_RUNTIME_DIR", saved);
    qputenv("XDG_CACHE_HOME", savedCache);
    qputenv("HOME", savedHome);
}

TEST(SingleInstanceTest, OnlyAFolderOfThisUserClosedToOthersMayHoldTheSocket) {
    QTemporaryDir root;
    const QDir dir(root.path());
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    // An empty string means the folder is fine; a refusal comes back as a non-empty message. A
    // missing folder is made.
    EXPECT_EQ(PrepareSingleInstanceFolder(fresh), QString());
    struct stat info = {};
    ASSERT_EQ(stat(fresh.toLocal8Bit().constData(), &info), 0);
    // The 07777 mask also takes the setuid, setgid and sticky bits, so those must be clear as
    // well.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << "made with mode 0700";
    EXPECT_EQ(PrepareSingleInstanceFolder(fresh), QString()) << "and found fine again";

    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_EQ(mkdir(open.toLocal8Bit().constData(), 0700), 0);
    ASSERT_EQ(chmod(open.toLocal8Bit().constData(), 0777), 0);
    EXPECT_NE(PrepareSingleInstanceFolder(open), QString());

    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(symlink(fresh.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    // Refused even though the link points at a good folder.
    EXPECT_NE(PrepareSingleInstanceFolder(link), QString());

    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_NE(PrepareSingleInstanceFolder(file), QString());

    if (getuid() == 0) {  // only root can give a folder to another user
        const QString foreign = dir.filePath(QStringLiteral("foreign"));
        ASSERT_EQ(mkdir(foreign.toLocal8Bit().constData(), 0700), 0);
        // A folder owned by another user id is refused even with mode 0700.
        ASSERT_EQ(chown(foreign.toLocal8Bit().constData(), 65534, 65534), 0);
        EXPECT_NE(PrepareSingleInstanceFolder(foreign), QString());
    }
}

// The first member of a request becomes xdg-activation and the second startup-id. A token with a
// space, tab or newline is left out, and so is one of 513 bytes while 512 are kept; each line made
// must parse back into a request that makes the same line.
TEST(SingleInstanceTest, TheRequestCarriesOnlyWellFormedTokens) {
    struct Case {
        StartRequest sent;
        QByteArray line;
    };
    const Case cases[] = {
        {{}, "pelmora-started\n"},
        {{"abc_1", "id-2"}, "pelmora-started xdg-activation=abc_1 startup-id=id-2\n"},
        {{"with space", "tab\tid"}, "pelmora-started\n"},
        {{"line\nbreak", ""}, "pelmora-started\n"},
        {{QByteArray(513, 'x'), QByteArray(512, 'y')},
         "pelmora-started startup-id=" + QByteArray(512, 'y') + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartRequestLine(c.sent), c.line);
        StartRequest back;
        ASSERT_TRUE(ParseStartRequestLine(c.line, &back)) << c.line.constData();
        EXPECT_EQ(StartRequestLine(back), c.line);
    }
    StartRequest ignored;
    // Refused: another first word, no closing newline, a key with an empty value, and a word that
    // is not key=value.
    for (const QByteArray& bad :
         {QByteArray("hello\n"), QByteArray("pelmora-started"),
          QByteArray("pelmora-started xdg-activation=\n"), QByteArray("pelmora-started junk\n")})
        EXPECT_FALSE(ParseStartRequestLine(bad, &ignored)) << bad.constData();
}

TEST(SingleInstanceTest, AListenerThatIsNotTheReaderDoesNotKeepTheUserOut) {
    struct Case {
        const char* name;
        std::string answer;  // empty: accepts and never answers
        qint64 atLeastMs, atMostMs;
    };
    // A listener that never answers costs about the answer timeout; a wrong answer or a close
    // costs under 1.5 s.
    const Case cases[] = {
        {"never answers", "", kSingleInstanceAnswerTimeoutMs - 100,
         kSingleInstanceAnswerTimeoutMs + 1500},
        {"answers garbage", "HTTP/1.0 200 OK\n", 0, 1500},
        {"closes at once", std::string(1, '\0'), 0, 1500},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("reader"));
        ForeignListener listener(path, c.answer);
        ASSERT_TRUE(listener.Bound());
        SingleInstance instance(path);
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(instance.HandOverToRunningCopy()) << c.name;
        EXPECT_GE(took.elapsed(), c.atLeastMs) << c.name;
        EXPECT_LE(took.elapsed(), c.atMostMs) << c.name;
        // The path is held by a live listener: this copy runs without taking it over.
        EXPECT_FALSE(instance.IsListening()) << c.name;
    }
}

TEST(SingleInstanceTest, ALockHeldElsewhereCostsAMomentAtMost) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reader"));
    // flock locks belong to the open file, so this descriptor holds the lock against the
    // instance's own open even in the same process.
    const int held =
        open((path + QStringLiteral(".lock")).toLocal8Bit().constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    SingleInstance instance(path);
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(instance.HandOverToRunningCopy());
    EXPECT_LE(took.elapsed(), 2000);
    // The held lock costs at most 2 s, after which this copy still listens.
    EXPECT_TRUE(instance.IsListening());
    close(held);
}

// Needs root to give the planted lock file or dead socket to another user id; the copy must give
// up within 500 ms.
TEST(SingleInstanceTest, ALockFileOrSocketOfAnotherUserIsRefusedAtOnce) {
    if (getuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    for (const char* which : {"lock", "socket"}) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("reader"));
        QString planted = path + QStringLiteral(".lock");
        if (std::string_view(which) == "socket") {
            LeaveDeadSocket(path);
            planted = path;
        } else {
            QFile(planted).open(QIODevice::WriteOnly);
        }
        ASSERT_EQ(chown(planted.toLocal8Bit().constData(), 65534, 65534), 0);
        SingleInstance instance(path);
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(instance.HandOverToRunningCopy()) << which;
        EXPECT_LE(took.elapsed(), 500) << which;
        struct stat info = {};
        // lstat, so a symlink put there would not be followed; the planted file must still exist
        // with its owner unchanged, neither removed nor replaced.
        ASSERT_EQ(lstat(planted.toLocal8Bit().constData(), &info), 0) << which;
        EXPECT_EQ(info.st_uid, 65534u) << which << ": left as it was";
    }
}

TEST(SingleInstanceTest, FirstCopyListensOnASocketOnlyItsUserCanReach) {
    QTemporaryDir folder;
    SingleInstance instance(folder.filePath(QStringLiteral("reader")));
    EXPECT_FALSE(instance.HandOverToRunningCopy());
    ASSERT_TRUE(instance.IsListening());
    struct stat info = {};
    ASSERT_EQ(stat(instance.SocketPath().toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // No group or other permission bit may be set on the socket file.
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST(SingleInstanceTest, SocketLeftByADeadCopyIsTakenOver) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reader"));
    LeaveDeadSocket(path);
    SingleInstance instance(path);
    EXPECT_FALSE(instance.HandOverToRunningCopy());
    EXPECT_TRUE(instance.IsListening());

    // A connect that now succeeds shows a live listener replaced the dead file.
    EXPECT_TRUE(ConnectTo(path).Valid());
}

// A connection sending a line other than the start request is closed with no reply and never
// reaches the handler.
TEST(SingleInstanceTest, UnknownRequestIsDroppedWithoutRunningTheHandler) {
    QTemporaryDir folder;
    SingleInstance instance(folder.filePath(QStringLiteral("reader")));
    ASSERT_FALSE(instance.HandOverToRunningCopy());
    int starts = 0;
    instance.SetStartHandler([&] { ++starts; });

    const UniqueFd stranger = ConnectTo(instance.SocketPath());
    ASSERT_TRUE(stranger.Valid());
    Send(stranger, "hello\n");
    bool ended = false;
    EXPECT_EQ(ReplyUntilClosed(stranger, &ended), QByteArray()) << "no answer";
    EXPECT_TRUE(ended) << "the connection is closed";
    EXPECT_EQ(starts, 0);
}

TEST(SingleInstanceTest, ALaterCopyIsAnsweredAtOnceAndItsConnectionsAreClosed) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reader"));
    SingleInstance running(path);
    ASSERT_FALSE(running.HandOverToRunningCopy());
    int starts = 0;
    running.SetStartHandler([&] { ++starts; });
    // Counted after the running copy listens, so only descriptors opened by the hand-over can make
    // a difference.
    const size_t descriptors = OpenDescriptors();

    // The later copy blocks while it waits, so it runs on a thread of its own while this one
    // handles the running copy's events.
    std::atomic<bool> done = false;
    // handedOver and laterListens are plain: they are read only after join, which orders them
    // after the thread's writes, while done is polled during the run and so is atomic.
    bool handedOver = false;
    bool laterListens = true;
    QElapsedTimer took;
    took.start();
    std::thread later([&] {
        SingleInstance instance(path);
        handedOver = instance.HandOverToRunningCopy();
        laterListens = instance.IsListening();
        done = true;
    });
    while (!done && took.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    later.join();
    EXPECT_TRUE(handedOver);
    EXPECT_LT(took.elapsed(), kSingleInstanceAnswerTimeoutMs) << "answered, not timed out";
    EXPECT_FALSE(laterListens);
    // The handler may run from a later event than the answer, so events are handled once more
    // before counting.
    QApplication::processEvents();
    EXPECT_EQ(starts, 1);
    // Equal counts show the accepted connection and the later copy's socket were both closed.
    EXPECT_EQ(OpenDescriptors(), descriptors) << "every socket of the hand-over was closed";
    EXPECT_TRUE(running.IsListening());
}

TEST(SingleInstanceTest, ARequestArrivingInPiecesIsReadWhole) {
    QTemporaryDir folder;
    SingleInstance running(folder.filePath(QStringLiteral("reader")));
    ASSERT_FALSE(running.HandOverToRunningCopy());
    QByteArray token;
    int starts = 0;
    running.SetStartHandler([&] {
        ++starts;
        token = qgetenv("XDG_ACTIVATION_TOKEN");
    });
    const QByteArray saved = qgetenv("XDG_ACTIVATION_TOKEN");

    const UniqueFd client = ConnectTo(running.SocketPath());
    ASSERT_TRUE(client.Valid());
    // The line is "pelmora-started xdg-activation=token-9\n", so its first 20 bytes end in the
    // middle of "xdg-activation".
    const QByteArray line = StartRequestLine({"token-9", QByteArray()});
    Send(client, line.left(20));
    bool ended = false;
    EXPECT_EQ(ReplyUntilClosed(client, &ended, 200), QByteArray()) << "half a line: no answer";
    // Without a newline the running copy neither answers nor closes, and waits for the rest.
    EXPECT_FALSE(ended) << "and the connection waits for the rest";
    EXPECT_EQ(starts, 0);
    Send(client, line.mid(20));
    EXPECT_EQ(ReplyUntilClosed(client, &ended), QByteArray("done\n"));
    EXPECT_TRUE(ended);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(token, "token-9") << "the token is in the environment when the handler runs";
    // The handler put the token into this process's environment; the earlier value is put back.
    qputenv("XDG_ACTIVATION_TOKEN", saved);
}

TEST(SingleInstanceTest, AConnectionThatSendsNothingIsClosedAndTheListenerGoesOn) {
    QTemporaryDir folder;
    SingleInstance running(folder.filePath(QStringLiteral("reader")));
    ASSERT_FALSE(running.HandOverToRunningCopy());
    int starts = 0;
    running.SetStartHandler([&] { ++starts; });

    const UniqueFd silent = ConnectTo(running.SocketPath());
    ASSERT_TRUE(silent.Valid());
    bool ended = false;
    // Up to 10 s for the running copy to close a connection that sends nothing.
    EXPECT_EQ(ReplyUntilClosed(silent, &ended, 10000), QByteArray());
    EXPECT_TRUE(ended) << "an idle connection is not held for ever";
    EXPECT_EQ(starts, 0);

    const UniqueFd later = ConnectTo(running.SocketPath());
    ASSERT_TRUE(later.Valid());
    // The listener still serves the next copy after dropping the silent one.
    Send(later, StartRequestLine({}));
    EXPECT_EQ(ReplyUntilClosed(later, &ended), QByteArray("done\n"));
    EXPECT_EQ(starts, 1);
}

TEST(SingleInstanceTest, OutOfDescriptorsTheListenerKeepsItsSocketAndAnswersOnceThereIsRoom) {
    QTemporaryDir folder;
    SingleInstance running(folder.filePath(QStringLiteral("reader")));
    ASSERT_FALSE(running.HandOverToRunningCopy());
    int starts = 0;
    running.SetStartHandler([&] { ++starts; });
    // The later copy is connected and has sent its request before the descriptors run out.
    const UniqueFd later = ConnectTo(running.SocketPath());
    ASSERT_TRUE(later.Valid());
    Send(later, StartRequestLine({}));

    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<UniqueFd> filler;
    {
        // Every descriptor below a lowered limit taken, then the limit put back.
        rlimit low = saved;
        // Lowering the soft limit to 16 above the current count keeps the filler loop short while
        // still taking every descriptor below it.
        low.rlim_cur = OpenDescriptors() + 16;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
        for (;;) {
            UniqueFd fd(open("/dev/null", O_RDONLY | O_CLOEXEC));
            if (!fd.Valid()) break;
            filler.push_back(std::move(fd));
        }
        bool ended = false;
        const QByteArray reply = ReplyUntilClosed(later, &ended, 600);
        // The limit is put back before any check, so a failed expectation cannot leave the process
        // limited; the filler still holds its descriptors, so there is no room yet.
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
        EXPECT_EQ(reply, QByteArray()) << "nothing could be accepted";
        EXPECT_FALSE(ended);
    }
    EXPECT_TRUE(running.IsListening());
    // While out of descriptors the listener must keep its socket file, or later copies could not
    // find it.
    EXPECT_TRUE(QFileInfo::exists(running.SocketPath())) << "later copies must still find it";

    filler.clear();
    bool ended = false;
    // Once the filler is closed the queued request, still waiting, gets its answer within 3 s.
    EXPECT_EQ(ReplyUntilClosed(later, &ended, 3000), QByteArray("done\n"));
    EXPECT_EQ(starts, 1);
}

// Which window is in front decides the answer to a later start.
class SecondStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main.setWindowTitle(QStringLiteral("main"));
        main.resize(200, 200);
    }
    // Shows the window and asks for activation, then handles events up to 20 times until the
    // window system reports it active, failing the test otherwise.
    void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        for (int i = 0; i < 20 && QApplication::activeWindow() != &window; ++i)
            QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }
    SecondStartAnswer Answer() {
        // Every answer counts its index openings in indexOpened.
        return AnswerSecondStart(&main, [this] { ++indexOpened; });
    }

    QWidget main;
    int indexOpened = 0;
};

TEST_F(SecondStartTest, MainWindowInFrontOpensTheIndexOnceTheStartHasItsAnswer) {
    Activate(main);
    EXPECT_EQ(Answer(), SecondStartAnswer::OpenedIndex);
    // The index is opened from a later event, not inside AnswerSecondStart, so the count is still
    // 0 here.
    EXPECT_EQ(indexOpened, 0) << "opened before the later copy had its answer";
    QApplication::processEvents();
    EXPECT_EQ(indexOpened, 1);
}

TEST_F(SecondStartTest, StartsAnsweredTogetherOpenOneIndex) {
    Activate(main);
    // The index is a modal dialog; the window system makes it the active window only later.
    QDialog index(&main);
    index.setWindowModality(Qt::ApplicationModal);
    int opened = 0;
    const auto openIndex = [&] {
        ++opened;
        index.show();
    };
    // Three answers are given before any event is handled; each reports OpenedIndex, but only one
    // index may open.
    for (int start = 0; start < 3; ++start)
        EXPECT_EQ(AnswerSecondStart(&main, openIndex), SecondStartAnswer::OpenedIndex);
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
}

TEST_F(SecondStartTest, OneOfItsDialogsInFrontChangesNothing) {
    Activate(main);
    QDialog dialog(&main);
    Activate(dialog);
    EXPECT_EQ(Answer(), SecondStartAnswer::LeftDialog);
    EXPECT_EQ(indexOpened, 0);
    EXPECT_EQ(QApplication::activeWindow(), &dialog);
}

TEST_F(SecondStartTest, AnOpenDialogBehindAnotherProgramStillBringsTheProgramForward) {
    Activate(main);
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    Activate(dialog);
    // No active window while a modal dialog is still open stands for another program in front.
    QApplication::setActiveWindow(nullptr);  // another program takes the front
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Answer(), SecondStartAnswer::Raised);
    EXPECT_EQ(indexOpened, 0);
}

TEST_F(SecondStartTest, NothingOfItsOwnInFrontBringsTheMainWindowForward) {
    // Another program in front, and the window minimized: none of this one's windows is active.
    Activate(main);
    main.showMinimized();
    // Minimized and hidden, so none of the program's windows is active when the answer is asked
    // for.
    main.hide();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(Answer(), SecondStartAnswer::Raised);
    EXPECT_EQ(indexOpened, 0);
    // Activation itself is up to the window system (the offscreen one does not activate a window
    // shown again); what the program controls is that the window is back and not minimized.
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.isMinimized());
}

}  // namespace
