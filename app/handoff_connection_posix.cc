#include "app/handoff_connection_posix.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "system/posix/connect_by.h"

namespace lentar::app {
namespace {

// Sends all of `text`; false where the connection failed. A peer gone away is an error, not
// the signal that would end the agent.
bool SendAll(int socket, std::string_view text) {
  while (!text.empty()) {
    const ssize_t sent = ::send(socket, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent <= 0)
      return false;
    text.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// The first line that `socket` (which does not wait) receives by `deadline`, with its line
// end; what came before the connection ended or the deadline passed where no line came.
std::string ReceiveLine(int socket, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  while (!line.ends_with('\n') && line.size() < 256) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    pollfd waiting{socket, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      break;
    char c = 0;
    const ssize_t got = ::recv(socket, &c, 1, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (got <= 0)
      break;
    line += c;
  }
  return line;
}

}  // namespace

std::optional<HandOffConnection> HandOffConnection::Take(
    const HandOffPoint& point, std::chrono::steady_clock::time_point deadline,
    std::string& failure) {
  system::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(point.port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (const int error = system::ConnectBy(socket.fd(), reinterpret_cast<const sockaddr*>(&address),
                                          sizeof address, deadline);
      error != 0) {
    failure = "cannot reach lentar.exe at 127.0.0.1:" + std::to_string(point.port) + ": " +
              std::strerror(error);
    return std::nullopt;
  }
  if (!SendAll(socket.fd(), TakeLine(point.token)) ||
      ReceiveLine(socket.fd(), deadline) != kGoLine) {
    failure = "lentar.exe did not hand the job over";
    return std::nullopt;
  }
  // The job's end is told with one write, whenever it comes.
  ::fcntl(socket.fd(), F_SETFL, ::fcntl(socket.fd(), F_GETFL) & ~O_NONBLOCK);
  return HandOffConnection(std::move(socket));
}

void HandOffConnection::ReportExit(int code) {
  // lentar.exe gone (its caller ended it) has nobody to tell.
  SendAll(socket_.fd(), ExitLine(code));
  socket_.Reset();
}

}  // namespace lentar::app
