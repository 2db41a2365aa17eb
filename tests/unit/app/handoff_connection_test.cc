#include "app/handoff_connection_posix.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace lentar::app {
namespace {

using std::chrono::steady_clock;

constexpr char kToken[] = "00112233445566778899aabbccddeeff";

// A loopback listener of the test's own in lentar.exe's place.
class FakeLentarExe {
 public:
  FakeLentarExe() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(listener_.fd(), reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::listen(listener_.fd(), 1), 0);
    EXPECT_EQ(::getsockname(listener_.fd(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
  }

  HandOffPoint point() const { return {port_, kToken}; }

  // Accepts the agent, reads its line and answers `answer`; then, with `hang_up`, hangs up.
  // Returns what the agent sent before it hung up itself (or was hung up on).
  std::string Serve(const std::string& answer, bool hang_up) {
    system::UniqueFd agent(::accept(listener_.fd(), nullptr, nullptr));
    std::string received;
    char c = 0;
    while (!received.ends_with('\n') && ::read(agent.fd(), &c, 1) == 1)
      received += c;
    if (::write(agent.fd(), answer.data(), answer.size()) < 0 || hang_up)
      return received;
    while (::read(agent.fd(), &c, 1) == 1)
      received += c;
    return received;
  }

 private:
  system::UniqueFd listener_;
  std::uint16_t port_ = 0;
};

// The agent takes the job only once lentar.exe said "go", and tells it the job's end.
TEST(HandOffConnection, TakesTheJobOnGoAndReportsItsExitCode) {
  FakeLentarExe exe;
  std::string received;
  std::thread server([&] { received = exe.Serve(kGoLine, false); });
  std::string failure;
  auto connection =
      HandOffConnection::Take(exe.point(), steady_clock::now() + std::chrono::seconds(10), failure);
  ASSERT_TRUE(connection) << failure;
  connection->ReportExit(3);
  server.join();
  EXPECT_EQ(received, TakeLine(kToken) + ExitLine(3));
}

// lentar.exe that answers anything else, or hangs up, or is not there, keeps the job.
TEST(HandOffConnection, LeavesTheJobWhereLentarExeDidNotHandItOver) {
  for (const std::string answer : {"", "no\n", "go"}) {
    FakeLentarExe exe;
    std::thread server([&] { exe.Serve(answer, true); });
    std::string failure;
    EXPECT_FALSE(HandOffConnection::Take(exe.point(),
                                         steady_clock::now() + std::chrono::seconds(10), failure))
        << answer;
    EXPECT_EQ(failure, "lentar.exe did not hand the job over");
    server.join();
  }
  HandOffPoint gone;
  {
    FakeLentarExe exe;
    gone = exe.point();
  }
  std::string failure;
  EXPECT_FALSE(
      HandOffConnection::Take(gone, steady_clock::now() + std::chrono::seconds(10), failure));
  EXPECT_NE(failure.find("cannot reach lentar.exe"), std::string::npos) << failure;
}

}  // namespace
}  // namespace lentar::app
