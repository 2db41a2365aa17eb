/*
 * Starts the connection, waits with poll until it is settled or the deadline passes, then asks the
 * socket for the outcome.
 */
#include "system/posix/connect_by.h"

#include <poll.h>

#include <cerrno>

namespace lentar::system {

int ConnectBy(int socket, const sockaddr* address, socklen_t length,
              std::chrono::steady_clock::time_point deadline) {
  if (socket < 0)
    return errno;
  if (::connect(socket, address, length) == 0)
    return 0;
  if (errno == EAGAIN)
    return ETIMEDOUT;
  if (errno != EINPROGRESS)
    return errno;
  pollfd waiting{socket, POLLOUT, 0};
  for (;;) {
    // Reckoned anew after an interrupted poll, and rounded up: 0.4 ms left waits 1 ms instead of
    // counting as none.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return ETIMEDOUT;
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready > 0)
      break;
    if (ready < 0 && errno != EINTR)
      return errno;
  }
  // A ready socket shows only that the attempt has ended, not that it succeeded.
  int error = 0;
  socklen_t size = sizeof error;
  return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
}

}  // namespace lentar::system
