// Two real copies of the reader for one user: the second hands over to the first and ends with 0
// without touching its settings; the first answers and goes on, and saves on a termination
// request like on its close button.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <vector>

#include "reader_process.h"

namespace {

// Idle connections to the socket at path, as many as connect within a moment each (a listener
// that has stopped taking them refuses the rest); each sends nothing and stays open while held.
std::vector<int> IdleConnections(const QString& path, int count) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
    std::vector<int> connections;
    for (int i = 0; i < count; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        // A full queue makes the connect wait, at most this long.
        const timeval limit = {2, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            continue;
        }
        connections.push_back(fd);
    }
    return connections;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (condition()) return true;
        QThread::msleep(20);
    }
    return condition();
}

// Each test has a settings folder for each of two copies ("first", "second") and one runtime
// folder, in which the running copy's socket appears.
class SingleInstanceProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        for (const char* name : {"first", "second", "runtime"}) ASSERT_TRUE(dir.mkdir(name));
    }

    // A returning reader in the first copy's folder: a font has been chosen, so no first-run font
    // chooser is in front.
    void StoreFontForFirstCopy() {
        ASSERT_TRUE(dir.mkpath(QStringLiteral("first/Pelmora")));
        const Finished set =
            RunToEnd(QStringLiteral(SETTINGS_TOOL_PATH),
                     {QStringLiteral("--store"),
                      dir.filePath(QStringLiteral("first/Pelmora/settings.sqlite")),
                      QStringLiteral("set"), QStringLiteral("program"), QStringLiteral("FontName"),
                      QStringLiteral("text"), QStringLiteral("David CLM")},
                     QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(set.exitCode, 0) << set.err;
    }

    QTemporaryDir root_;
    const QDir dir{root_.path()};
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    const QString socket = QDir(runtime).filePath(QStringLiteral("pelmora-%1").arg(getuid()));
};

TEST_F(SingleInstanceProcessTest, SecondCopyHandsOverToTheFirstAndEndsWithZero) {
    StoreFontForFirstCopy();
    if (HasFatalFailure()) return;

    QProcess first;
    first.setProcessEnvironment(ReaderEnvironment(dir.filePath(QStringLiteral("first")), runtime));
    first.start(QStringLiteral(READER_PATH), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); }, 10000))
        << "the first copy never listened";

    QProcessEnvironment secondEnvironment =
        ReaderEnvironment(dir.filePath(QStringLiteral("second")), runtime);
    secondEnvironment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-1"));
    const Finished second = RunToEnd(QStringLiteral(READER_PATH), {}, secondEnvironment);
    EXPECT_FALSE(second.crashed);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_NE(second.err.find("the running copy answered"), std::string::npos) << second.err;
    // It neither read nor wrote a setting: its settings folder was never even made.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("second"))).isEmpty());

    // The first copy has its main window in front (nothing else runs offscreen): it opens its
    // index dialog after answering, and it is still running.
    std::string firstErr;
    EXPECT_TRUE(WaitFor(
        [&] {
            first.waitForReadyRead(50);  // a process's output arrives only when waited for
            firstErr += first.readAllStandardError().toStdString();
            return firstErr.find("index dialog opened") != std::string::npos;
        },
        10000))
        << firstErr;
    EXPECT_EQ(first.state(), QProcess::Running);
    // Terminated with the dialog open, it ends as from its close button.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    firstErr += first.readAllStandardError().toStdString();
    EXPECT_NE(firstErr.find("another copy was started, with an activation token"),
              std::string::npos)
        << firstErr;
    EXPECT_NE(firstErr.find("main window in front: opening the index"), std::string::npos)
        << firstErr;
    EXPECT_LT(firstErr.find("another copy was started"), firstErr.find("index dialog opened"));

    // Terminated, it ended like its close button: exit code 0, settings saved, socket gone.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    const QString store = dir.filePath(QStringLiteral("first/Pelmora/settings.sqlite"));
    EXPECT_EQ(StoredNumber(store, "Lesson"), 1);
    EXPECT_FALSE(QFileInfo::exists(socket));
}

TEST_F(SingleInstanceProcessTest, HelpVersionAndUnknownArgumentsLeaveTheRunningCopyAlone) {
    QProcess first;
    first.setProcessEnvironment(ReaderEnvironment(dir.filePath(QStringLiteral("first")), runtime));
    first.start(QStringLiteral(READER_PATH), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); }, 10000))
        << "the first copy never listened";

    // --help and --version need no display either.
    QProcessEnvironment noDisplay =
        ReaderEnvironment(dir.filePath(QStringLiteral("second")), runtime);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        noDisplay.remove(QString::fromLatin1(name));
    const struct {
        QStringList arguments;
        bool display;
        int exitCode;
        const char* out;  // the start of what it prints on stdout
        const char* err;  // a line it prints on stderr
    } cases[] = {
        {{QStringLiteral("--help")}, false, 0, "usage: pelmora [--help | --version]\n", ""},
        {{QStringLiteral("--version")}, false, 0, "pelmora 1.83f\n", ""},
        {{QStringLiteral("--bogus")},
         true,
         2,
         "",
         "pelmora: unknown argument \"--bogus\"; usage: pelmora [--help | --version]\n"},
    };
    for (const auto& c : cases) {
        const Finished run =
            RunToEnd(QStringLiteral(READER_PATH), c.arguments,
                     c.display ? ReaderEnvironment(dir.filePath(QStringLiteral("second")), runtime)
                               : noDisplay);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_FALSE(run.crashed) << shown;
        EXPECT_EQ(run.exitCode, c.exitCode) << shown;
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << shown << ": " << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << shown << ": " << run.err;
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("second"))).isEmpty()) << shown;
    }

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    const std::string firstErr = first.readAllStandardError().toStdString();
    EXPECT_EQ(firstErr.find("another copy was started"), std::string::npos) << firstErr;
}

TEST_F(SingleInstanceProcessTest, AFrozenFirstCopyDoesNotKeepTheNextOneOut) {
    QProcess first;
    first.setProcessEnvironment(ReaderEnvironment(dir.filePath(QStringLiteral("first")), runtime));
    first.start(QStringLiteral(READER_PATH), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); }, 10000));
    ASSERT_EQ(kill(static_cast<pid_t>(first.processId()), SIGSTOP), 0);

    QProcess second;
    second.setProcessEnvironment(
        ReaderEnvironment(dir.filePath(QStringLiteral("second")), runtime));
    QElapsedTimer took;
    took.start();
    second.start(QStringLiteral(READER_PATH), {});
    ASSERT_TRUE(second.waitForStarted());
    std::string secondErr;
    const bool toldTheUser = WaitFor(
        [&] {
            second.waitForReadyRead(20);
            secondErr += second.readAllStandardError().toStdString();
            return secondErr.find("starting anyway") != std::string::npos;
        },
        10000);
    EXPECT_TRUE(toldTheUser) << secondErr;
    EXPECT_LE(took.elapsed(), 3000 + 3000) << "the answer is waited for 3 s at most";
    EXPECT_NE(secondErr.find("no answer within 3 seconds"), std::string::npos) << secondErr;

    // It started normally: it runs, and on a termination request saves its settings and ends.
    QThread::msleep(500);
    EXPECT_EQ(second.state(), QProcess::Running);
    second.terminate();
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(
        StoredNumber(dir.filePath(QStringLiteral("second/Pelmora/settings.sqlite")), "Lesson"), 1);

    kill(static_cast<pid_t>(first.processId()), SIGCONT);
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(10000));
}

TEST_F(SingleInstanceProcessTest, IdleConnectionsUnderADescriptorLimitDoNotKeepTheNextStartOut) {
    StoreFontForFirstCopy();
    if (HasFatalFailure()) return;

    const struct {
        rlim_t descriptors;  // the first copy's limit
        int connections;     // idle connections made before the next start
    } cases[] = {
        {256, 300},  // more than the limit
        {48, 120},   // a limit the first copy reaches before it closes any connection
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptors);
        QProcess first;
        first.setProcessEnvironment(
            ReaderEnvironment(dir.filePath(QStringLiteral("first")), runtime));
        const rlim_t descriptors = c.descriptors;
        first.setChildProcessModifier([descriptors] {
            const rlimit limit = {descriptors, descriptors};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
        first.start(QStringLiteral(READER_PATH), {});
        ASSERT_TRUE(first.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket); }, 10000))
            << "the first copy never listened";

        const std::vector<int> idle = IdleConnections(socket, c.connections);
        // A folder of its own each time, so that a failed row leaves the next one alone.
        const QString secondConfig = dir.filePath(QStringLiteral("second-%1").arg(c.descriptors));
        const Finished second = RunToEnd(QStringLiteral(READER_PATH), {},
                                         ReaderEnvironment(secondConfig, runtime), 10000);
        for (int fd : idle) close(fd);
        EXPECT_FALSE(second.crashed) << "a second window kept running";
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_NE(second.err.find("the running copy answered"), std::string::npos) << second.err;
        EXPECT_FALSE(QFileInfo::exists(secondConfig)) << "the second start read its settings";
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_TRUE(QFileInfo::exists(socket));

        first.terminate();
        EXPECT_TRUE(first.waitForFinished(10000));
    }
}

}  // namespace
