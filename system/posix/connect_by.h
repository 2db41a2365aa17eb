// A connection that is given up at a deadline.
#pragma once

#include <sys/socket.h>

#include <chrono>

namespace lentar::system {

// Connects `socket` (a stream socket that does not wait, or -1 for one that could not be
// made) to `address` by `deadline`. Returns 0, the error of the connection (errno's for a
// socket of -1), or ETIMEDOUT when the deadline came first. A local server whose queue of
// connections is full, which refuses at once what a blocking connection would wait for
// without end, counts as the deadline coming first.
int ConnectBy(int socket, const sockaddr* address, socklen_t length,
              std::chrono::steady_clock::time_point deadline);

}  // namespace lentar::system
