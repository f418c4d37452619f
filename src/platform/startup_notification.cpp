/*
 * Ends an X11 startup notification for one id by building its remove message, cutting it into
 * NUL-padded 20-byte pieces and sending each piece as a client message to a root window.
 * EndStartupNotification reaches the X connection through Qt's native interface, finds the root
 * from a shown window's geometry and interns the two message types. It then creates an unmapped
 * input-only window whose id labels the pieces. The pieces go out in order, the first marked as
 * the beginning, and then the window is destroyed and the connection flushed.
 */
#include "platform/startup_notification.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The payload of an 8-bit client message, which matches the array size in the piece type.
constexpr std::size_t kPieceBytes = 20;

// xcb hands replies out as malloc'd memory, so they are released with free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    // A failed request gives no reply; then the atom is NONE, and EndStartupNotification sends
    // nothing.
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The root window of the screen the program's first shown window is on, else of the first screen.
xcb_window_t RootWindow(xcb_connection_t* connection) {
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        // Hidden windows are skipped, so the root is that of a screen the user can see.
        if (!window->isVisible() || window->winId() == 0) continue;
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_window_t(window->winId())), nullptr));
        if (geometry) return geometry->root;
    }
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // With no screen at all the window is NONE, which also stops the send.
    return screens.rem > 0 ? screens.data->root : XCB_WINDOW_NONE;
}

}  // namespace

QByteArray StartupRemoveMessage(const QByteArray& id) {
    QByteArray message("remove: ID=");
    const bool quoted =
        std::any_of(id.begin(), id.end(), [](char c) { return c == ' ' || c == '"' || c == '\\'; });
    if (!quoted) return message + id;
    message += '"';
    for (const char c : id) {
        if (c == '"' || c == '\\') message += '\\';
        message += c;
    }
    return message + '"';
}

std::vector<std::array<char, 20>> StartupMessagePieces(const QByteArray& message) {
    std::vector<std::array<char, 20>> pieces;
    const std::size_t size = std::size_t(message.size());
    // The NUL after the text ends the message; it may start a piece of its own.
    for (std::size_t at = 0; at <= size; at += kPieceBytes) {
        std::array<char, 20> piece{};
        // A 20-byte message gives two pieces, the second all NULs; a 19-byte one fits its NUL in
        // the first.
        std::memcpy(piece.data(), message.constData() + at, std::min(kPieceBytes, size - at));
        pieces.push_back(piece);
    }
    return pieces;
}

bool EndStartupNotification(const QByteArray& id) {
    // A NUL inside the id would end the message early for the receiver.
    if (id.isEmpty() || id.contains('\0')) return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const xcb_window_t root = RootWindow(connection);
    const xcb_atom_t begin = InternAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = InternAtom(connection, "_NET_STARTUP_INFO");
    if (root == XCB_WINDOW_NONE || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) return false;

    // The pieces name a window of the sender's own that tells this message from others sent at
    // the same time; it is never mapped and may go as soon as they are sent.
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    bool first = true;
    for (const std::array<char, 20>& piece : StartupMessagePieces(StartupRemoveMessage(id))) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        // Receivers join the continuation pieces to the begin piece by their sender window.
        event.type = first ? begin : more;
        std::memcpy(event.data.data8, piece.data(), piece.size());
        // Sent with the property-change mask to the root, where startup-notification listeners
        // select those events.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
        first = false;
    }
    xcb_destroy_window(connection, sender);
    // xcb buffers requests, so they are pushed out now rather than waiting for the next flush.
    xcb_flush(connection);
    return true;
}
