#pragma once
// Ending a launcher's startup notification (its busy cursor) on X11 for an id that a later start
// handed over. Qt ends the notification of the id this copy was started with when it first shows
// a window, and never again; a later start's id is ended here with the X startup-notification
// message "remove: ID=<id>", broadcast to the root window as client messages that carry 20 bytes
// each: the first of type _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO.

#include <QByteArray>
#include <array>
#include <vector>

// The message that ends the startup of id. The id is written as it is unless it holds a space, a
// double quote or a backslash; then it is put in double quotes, with a backslash before each
// double quote and backslash in it.
QByteArray StartupRemoveMessage(const QByteArray& id);

// The message and the NUL that ends it, cut into the 20-byte payloads of the client messages; the
// last is filled up with NULs.
std::vector<std::array<char, 20>> StartupMessagePieces(const QByteArray& message);

// Sends the remove message for id on the application's X11 connection, to the root window of the
// screen its first shown window is on (the first screen's when none is shown). False, sending
// nothing, when the application does not run on X11 or id is empty or holds a NUL.
bool EndStartupNotification(const QByteArray& id);
