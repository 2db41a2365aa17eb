#include "backends/gtk/x_display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "system/posix/connect_by.h"
#include "system/posix/unique_fd.h"

namespace lentar::backends::gtk {
namespace {

using Clock = std::chrono::steady_clock;

// The X connection set-up request without authorisation, little-endian, protocol 11.0.
constexpr unsigned char kSetupRequest[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kFirstTcpPort = 6000;

// A stream socket of `family` that does not wait; none when it cannot be made.
system::UniqueFd StreamSocket(int family) {
  return system::UniqueFd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd waiting{fd, events, 0};
  int ready;
  do {
    ready = ::poll(&waiting, 1, MillisecondsLeft(deadline));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Connects `fd` to `address`, sends the set-up request and waits for the first byte back.
bool Answers(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
  if (system::ConnectBy(fd, address, length, deadline) != 0)
    return false;
  if (::send(fd, kSetupRequest, sizeof kSetupRequest, MSG_NOSIGNAL) !=
      static_cast<ssize_t>(sizeof kSetupRequest)) {
    return false;
  }
  unsigned char reply = 0;
  return WaitFor(fd, POLLIN, deadline) && ::recv(fd, &reply, 1, 0) == 1;
}

// The local display's socket: the abstract name first, as the X library tries it, then the
// file.
bool LocalAnswers(const std::string& number, Clock::time_point deadline) {
  const std::string path = "/tmp/.X11-unix/X" + number;
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    path.copy(address.sun_path + offset, sizeof address.sun_path - 1 - offset);
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const system::UniqueFd socket = StreamSocket(AF_UNIX);
    if (Answers(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length, deadline))
      return true;
    if (MillisecondsLeft(deadline) == 0)
      return false;
  }
  return false;
}

bool TcpAnswers(const std::string& host, int port, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return false;
  bool answers = false;
  for (const addrinfo* a = found; a != nullptr && !answers && MillisecondsLeft(deadline) > 0;
       a = a->ai_next) {
    const system::UniqueFd socket = StreamSocket(a->ai_family);
    answers = Answers(socket.fd(), a->ai_addr, a->ai_addrlen, deadline);
  }
  ::freeaddrinfo(found);
  return answers;
}

}  // namespace

std::optional<XDisplayName> ParseXDisplayName(std::string_view name) {
  XDisplayName parsed;
  std::optional<bool> local;
  if (const auto slash = name.find('/'); slash != std::string_view::npos) {
    const std::string_view protocol = name.substr(0, slash);
    if (protocol == "unix")
      local = true;
    else if (protocol == "tcp" || protocol == "inet" || protocol == "inet6")
      local = false;
    else
      return std::nullopt;
    name.remove_prefix(slash + 1);
  }
  const std::size_t colon = name.rfind(':');
  if (colon == std::string_view::npos)
    return std::nullopt;
  std::string_view host = name.substr(0, colon);
  std::string_view number = name.substr(colon + 1);
  // The screen, which the probe does not need, must be a number too.
  if (const auto dot = number.find('.'); dot != std::string_view::npos) {
    const std::string_view screen = number.substr(dot + 1);
    if (screen.empty() || screen.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    number = number.substr(0, dot);
  }
  // A display's number is its TCP port less 6000.
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), parsed.number);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
      parsed.number > 65535 - kFirstTcpPort) {
    return std::nullopt;
  }
  // An IPv6 address is written bare or in brackets; a host ending in ':' is DECnet's, and a
  // '/' belongs to no host.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host.find_first_of("/[]") != std::string_view::npos || host.ends_with(':'))
    return std::nullopt;
  parsed.host = std::string(host);
  parsed.local = local.value_or(host.empty() || host == "unix");
  return parsed;
}

bool XDisplayAnswers(const std::string& name, std::chrono::milliseconds bound) {
  const std::optional<XDisplayName> display = ParseXDisplayName(name);
  if (!display)
    return false;
  const auto deadline = Clock::now() + bound;
  if (display->local)
    return LocalAnswers(std::to_string(display->number), deadline);
  // A display's number is parsed only as far as its port exists.
  return TcpAnswers(display->host, kFirstTcpPort + static_cast<int>(display->number), deadline);
}

}  // namespace lentar::backends::gtk
