#pragma once
// Local stream sockets (a socket file in a folder) on plain system calls: a listener whose file
// only its owner may use, a connection made with a time limit, the user at the other end, and
// sending with a time limit. Every descriptor is non-blocking and closed on exec.

#include <sys/types.h>
#include <sys/un.h>

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/unique_fd.h"

// Listens at path. The socket is bound under a fresh name in the same folder, given mode 0700 and
// then renamed to path, so path never shows a socket open to others, and a socket file a dead
// listener left at path is replaced. Returns the listening descriptor, or none with *error saying
// what failed.
UniqueFd ListenLocal(const QString& path, QString* error);

// The longest path, in bytes, that ListenLocal can listen at: it binds first at the path plus
// ".listen-XXXXXX/s", and the address holds the path with its NUL.
inline constexpr int kLongestListenPath = int(sizeof(sockaddr_un{}.sun_path)) - 1 - 16;

// Connects to the listener at path. While the listener's queue of connections is full it tries
// again until timeoutMs have passed; any other failure (no such file, nobody listening) ends at
// once. Returns the connected descriptor, or none.
UniqueFd ConnectLocal(const QString& path, int timeoutMs);

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUid(int fd);

// Sends all of bytes, waiting at most timeoutMs for room when the socket is full. A peer that has
// gone makes it fail (no signal is raised).
bool SendWithin(int fd, const QByteArray& bytes, int timeoutMs);
