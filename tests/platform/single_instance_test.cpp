// The single-instance socket in one process: a socket left by a copy that died, who may reach it,
// and what the running copy does when another copy starts.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cstring>

#include "platform/single_instance_answer.h"

namespace {

// A socket file with nobody listening, as a copy that was killed leaves it.
void LeaveDeadSocket(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::strncpy(address.sun_path, bytes.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

TEST(SingleInstanceTest, SocketIsPerUserInTheRuntimeFolder) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/1234");
    const QString name = QStringLiteral("pelmora-%1").arg(getuid());
    EXPECT_EQ(SingleInstanceSocketPath(), QStringLiteral("/run/user/1234/") + name);
    qputenv("XDG_RUNTIME_DIR", "relative/folder");  // not a usable runtime folder
    EXPECT_TRUE(SingleInstanceSocketPath().endsWith(QStringLiteral("/") + name));
    EXPECT_FALSE(SingleInstanceSocketPath().startsWith(QStringLiteral("relative")));
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(SingleInstanceTest, FirstCopyListensOnASocketOnlyItsUserCanReach) {
    QTemporaryDir folder;
    SingleInstance instance(folder.filePath(QStringLiteral("reader")));
    EXPECT_FALSE(instance.HandOverToRunningCopy());
    ASSERT_TRUE(instance.IsListening());
    struct stat info = {};
    ASSERT_EQ(stat(instance.SocketPath().toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST(SingleInstanceTest, SocketLeftByADeadCopyIsTakenOver) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reader"));
    LeaveDeadSocket(path);
    SingleInstance instance(path);
    EXPECT_FALSE(instance.HandOverToRunningCopy());
    EXPECT_TRUE(instance.IsListening());

    QLocalSocket probe;
    probe.connectToServer(path);
    EXPECT_TRUE(probe.waitForConnected(1000));
}

TEST(SingleInstanceTest, UnknownRequestIsDroppedWithoutRunningTheHandler) {
    QTemporaryDir folder;
    SingleInstance instance(folder.filePath(QStringLiteral("reader")));
    ASSERT_FALSE(instance.HandOverToRunningCopy());
    int starts = 0;
    instance.SetStartHandler([&] { ++starts; });

    QLocalSocket stranger;
    stranger.connectToServer(instance.SocketPath());
    ASSERT_TRUE(stranger.waitForConnected(1000));
    stranger.write("hello\n");
    stranger.flush();
    for (int i = 0; i < 50 && stranger.state() == QLocalSocket::ConnectedState; ++i) {
        QApplication::processEvents();
        stranger.waitForDisconnected(10);
    }
    EXPECT_EQ(stranger.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(starts, 0);
}

// Which window is in front decides the answer to a later start.
class SecondStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main.setWindowTitle(QStringLiteral("main"));
        main.resize(200, 200);
    }
    void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        for (int i = 0; i < 20 && QApplication::activeWindow() != &window; ++i)
            QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }
    SecondStartAnswer Answer() {
        return AnswerSecondStart(&main, [this] { ++indexOpened; });
    }

    QWidget main;
    int indexOpened = 0;
};

TEST_F(SecondStartTest, MainWindowInFrontOpensTheIndex) {
    Activate(main);
    EXPECT_EQ(Answer(), SecondStartAnswer::OpenedIndex);
    EXPECT_EQ(indexOpened, 1);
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
