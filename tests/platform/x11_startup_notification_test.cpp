// On a real X server (CTest runs this under Xvfb): what a launcher listening on the root window
// receives when a later start hands its startup id to the running copy.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/local_socket.h"
#include "platform/single_instance.h"
#include "platform/startup_notification.h"

namespace {

// One X message as a launcher reassembles it from the client messages it receives.
struct XMessage {
    QByteArray text;
    int pieces = 0;
    bool typesRight = true;  // _NET_STARTUP_INFO_BEGIN first, _NET_STARTUP_INFO after
    bool oneWindow = true;   // every piece names the same window
    bool format8 = true;
};

// A second connection that listens on the root window for startup-notification messages, as the
// launcher does.
class RootListener {
  public:
    RootListener() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        begin_ = Atom("_NET_STARTUP_INFO_BEGIN");
        more_ = Atom("_NET_STARTUP_INFO");
        // A round trip: the server has taken the event mask before anyone sends.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~RootListener() { xcb_disconnect(connection_); }
    bool Connected() const { return root_ != 0; }

    // The next whole message, while the application's own events are handled; none after 3 s.
    std::optional<XMessage> Next() {
        XMessage message;
        xcb_window_t window = 0;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 3000) {
            QApplication::processEvents();
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool client = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE;
                const auto* piece = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (client && (piece->type == begin_ || piece->type == more_)) {
                    if (message.pieces == 0) window = piece->window;
                    message.typesRight &= piece->type == (message.pieces == 0 ? begin_ : more_);
                    message.oneWindow &= piece->window == window;
                    message.format8 &= piece->format == 8;
                    ++message.pieces;
                    const char* bytes = reinterpret_cast<const char*>(piece->data.data8);
                    const std::size_t used = strnlen(bytes, 20);
                    message.text.append(bytes, qsizetype(used));
                    if (used < 20) {
                        std::free(event);
                        return message;
                    }
                }
                std::free(event);
            }
            QThread::msleep(5);
        }
        return std::nullopt;
    }

  private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t begin_ = 0;
    xcb_atom_t more_ = 0;
};

TEST(X11StartupNotificationTest, TheLauncherReceivesTheRemoveMessageWhole) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    RootListener launcher;
    ASSERT_TRUE(launcher.Connected());
    QWidget window;
    window.show();
    const QByteArray id = "reader-12345-machine-long-enough-for-four-pieces_TIME987654321";
    ASSERT_TRUE(EndStartupNotification(id));
    const std::optional<XMessage> got = launcher.Next();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, "remove: ID=" + id);
    EXPECT_EQ(got->pieces, 4);
    EXPECT_TRUE(got->typesRight);
    EXPECT_TRUE(got->oneWindow);
    EXPECT_TRUE(got->format8);
}

TEST(X11StartupNotificationTest, ALaterStartsIdIsEndedByTheRunningCopy) {
    RootListener launcher;
    ASSERT_TRUE(launcher.Connected());
    QTemporaryDir folder;
    SingleInstance running(folder.filePath(QStringLiteral("reader")));
    ASSERT_FALSE(running.HandOverToRunningCopy());
    int starts = 0;
    running.SetStartHandler([&] { ++starts; });

    const UniqueFd later = ConnectLocal(running.SocketPath(), 1000);
    ASSERT_TRUE(later.Valid());
    ASSERT_TRUE(SendWithin(later.Get(), StartRequestLine({QByteArray(), "a\"b\\c_TIME42"}), 1000));
    const std::optional<XMessage> got = launcher.Next();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, "remove: ID=\"a\\\"b\\\\c_TIME42\"");
    EXPECT_TRUE(got->typesRight);
    EXPECT_EQ(starts, 1);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
