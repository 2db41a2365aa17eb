/*
 * Listens on a local socket as an X display would and treats clients as the chosen behaviour says.
 * The constructor has the socket listening before it starts the one thread that accepts
 * connections. That thread shares atomics with the test for counting and stopping, and the
 * destructor joins it before closing descriptors.
 */
#include "tests/support/fake_display.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <random>
#include <stdexcept>

namespace lentar::testing {

FakeDisplay::FakeDisplay(Behaviour behaviour) {
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
    const int number = std::uniform_int_distribution(10000, 59999)(random);
    const std::string digits = std::to_string(number);
    const std::string path = "/tmp/.X11-unix/X" + digits;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first byte of sun_path stays zero, which makes the name abstract.
    path.copy(address.sun_path + 1, sizeof address.sun_path - 2);
    // Each byte within the length belongs to an abstract name, so trailing zeros must not be
    // counted. For X12345 the path has 21 characters, giving the offset of sun_path plus 22.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        ::listen(listener_, 16) == 0) {
      name_ = std::string(":") + digits;
    }
  }
  if (name_.empty())
    throw std::runtime_error("no free display number");
  clients_.reserve(64);  // so that the thread allocates nothing while a test forks
  thread_ = std::thread([this, behaviour] { Serve(behaviour); });
}

FakeDisplay::~FakeDisplay() {
  stop_.store(true);
  thread_.join();
  for (const int client : clients_)
    ::close(client);
  ::close(listener_);
}

bool FakeDisplay::WaitForConnections(int count) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (connections() < count) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void FakeDisplay::Serve(Behaviour behaviour) {
  while (!stop_.load()) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms limit lets an idle thread notice stop_ soon, so the destructor's join does not
    // hang.
    if (::poll(&waiting, 1, 50) <= 0)
      continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
      continue;
    // Counted before any reply, so WaitForConnections can return while the client still awaits its
    // answer.
    ++connections_;
    if (behaviour != Behaviour::kSilent) {
      // The set-up request is 12 bytes and more; the first byte of the reply says how it went.
      unsigned char request[12];
      pollfd reading{client, POLLIN, 0};
      if (::poll(&reading, 1, 5000) > 0 && ::recv(client, request, sizeof request, 0) > 0)
        static_cast<void>(::send(client, "\1", 1, MSG_NOSIGNAL));
    }
    // Once the 64 reserved places are taken, further clients are closed whatever the behaviour, as
    // storing them would allocate.
    if (behaviour == Behaviour::kClosing || clients_.size() == clients_.capacity())
      ::close(client);
    else
      clients_.push_back(client);
  }
}

}  // namespace lentar::testing
