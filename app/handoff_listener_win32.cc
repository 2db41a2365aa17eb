#include "app/handoff_listener_win32.h"

#include <bcrypt.h>
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <array>
#include <stdexcept>
#include <string>

namespace lentar::app {
namespace {

// 128 bits of the system's random numbers, in hexadecimal.
std::string NewToken() {
  std::array<unsigned char, 16> bytes{};
  if (!BCRYPT_SUCCESS(
          ::BCryptGenRandom(nullptr, bytes.data(), bytes.size(), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw std::runtime_error("no random numbers for the hand-off's token");
  constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes)
    token.append({kDigits[byte >> 4], kDigits[byte & 0xF]});
  return token;
}

// Waits by `deadline` for `socket` to be readable (or to have a connection to accept); a
// deadline of time_point::max() waits without end.
bool ReadableBy(SOCKET socket, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    WSAPOLLFD waiting{socket, POLLRDNORM, 0};
    int timeout = -1;
    if (deadline != std::chrono::steady_clock::time_point::max()) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      timeout = static_cast<int>(left.count());
    }
    const int ready = ::WSAPoll(&waiting, 1, timeout);
    if (ready != 0)
      return ready > 0;
  }
}

// The line that `socket` receives by `deadline`, with its line end; what came before the
// connection ended or the deadline passed where no whole line came.
std::string ReceiveLine(SOCKET socket, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  while (!line.ends_with('\n') && line.size() < 256 && ReadableBy(socket, deadline)) {
    char c = 0;
    if (::recv(socket, &c, 1, 0) != 1)
      break;
    line += c;
  }
  return line;
}

}  // namespace

HandOffListener::HandOffListener() {
  point_.token = NewToken();
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
    throw std::runtime_error("cannot start Winsock");
  started_ = true;
  listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (listener_ == INVALID_SOCKET ||
      ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 4) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    const int error = ::WSAGetLastError();
    Close(listener_);
    ::WSACleanup();
    throw std::runtime_error("cannot listen on 127.0.0.1: error " + std::to_string(error));
  }
  point_.port = ntohs(address.sin_port);
}

HandOffListener::~HandOffListener() {
  Close(agent_);
  Close(listener_);
  if (started_)
    ::WSACleanup();
}

void HandOffListener::Close(SOCKET& socket) {
  if (socket != INVALID_SOCKET)
    ::closesocket(socket);
  socket = INVALID_SOCKET;
}

bool HandOffListener::AwaitTaking(std::chrono::steady_clock::time_point deadline) {
  while (listener_ != INVALID_SOCKET && ReadableBy(listener_, deadline)) {
    SOCKET connection = ::accept(listener_, nullptr, nullptr);
    if (connection == INVALID_SOCKET)
      continue;
    if (ReceiveLine(connection, deadline) == TakeLine(point_.token) &&
        ::send(connection, kGoLine, sizeof kGoLine - 1, 0) == sizeof kGoLine - 1) {
      agent_ = connection;
      Close(listener_);
      return true;
    }
    Close(connection);
  }
  Close(listener_);
  return false;
}

std::optional<int> HandOffListener::AwaitExit() {
  const std::string line = ReceiveLine(agent_, std::chrono::steady_clock::time_point::max());
  Close(agent_);
  // A line cut short is an agent that died while telling.
  return line.ends_with('\n') ? ParseExitLine(line) : std::nullopt;
}

}  // namespace lentar::app
