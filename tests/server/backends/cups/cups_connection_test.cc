#include "backends/cups/cups_connection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backends/cups/cups_sink.h"
#include "platform/printer.h"
#include "tests/support/private_cupsd.h"

namespace lentar::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short bounds, so that the tests of a server that does not answer take a second or two.
constexpr backends::cups::CupsTimeouts kShort{2000, 0.5, 2};

// A loopback port that takes connections (the kernel completes them, up to `backlog`
// waiting ones) and never answers; closed, it refuses them.
class SilentListener {
 public:
  explicit SilentListener(int backlog = 16)
      : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, backlog) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("no loopback listener");
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { Close(); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  int fd() const { return fd_; }
  int port() const { return port_; }
  void Close() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  int port_ = 0;
};

// A loopback port whose queue of connections is full, so that the kernel drops every
// further connection attempt unanswered, as a server overwhelmed by clients does: the test
// takes the one place its queue has itself and never lets it go.
class DroppingListener {
 public:
  DroppingListener() : listener_(/*backlog=*/0) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(listener_.port()));
    // Connections until one is left waiting: the queue is full from then on.
    for (int i = 0; i < 8; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      fillers_.push_back(fd);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        continue;
      pollfd waiting{fd, POLLOUT, 0};
      if (::poll(&waiting, 1, 500) == 0)
        return;
    }
    throw std::runtime_error("the listener's queue does not fill");
  }
  ~DroppingListener() {
    for (const int fd : fillers_)
      ::close(fd);
  }
  DroppingListener(const DroppingListener&) = delete;
  DroppingListener& operator=(const DroppingListener&) = delete;

  int port() const { return listener_.port(); }

 private:
  SilentListener listener_;
  std::vector<int> fillers_;
};

// A loopback server that takes every connection and sends one byte on each every 50 ms,
// for ever: it never stays silent for long, and never finishes an answer. It runs in a
// process of its own, so that the test's process has no second thread when it forks.
class TricklingServer {
 public:
  TricklingServer() : pid_(::fork()) {
    if (pid_ == 0) {
      Serve();
      ::_exit(0);
    }
  }
  ~TricklingServer() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  TricklingServer(const TricklingServer&) = delete;
  TricklingServer& operator=(const TricklingServer&) = delete;

  int port() const { return listener_.port(); }

 private:
  // Until the process is killed.
  [[noreturn]] void Serve() {
    ::fcntl(listener_.fd(), F_SETFL, O_NONBLOCK);
    std::vector<int> clients;
    for (;;) {
      if (const int client = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
          client >= 0) {
        clients.push_back(client);
      }
      for (const int client : clients)
        static_cast<void>(::send(client, "H", 1, MSG_NOSIGNAL | MSG_DONTWAIT));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  SilentListener listener_;
  pid_t pid_;
};

// The failure ConnectToCups gives for the server `server` (its fault's number, its subject
// and its reason, a line each), found in a child process, since libcups reads CUPS_SERVER
// once a process. A child that has given none within 20 seconds is ended, and the answer
// says so.
std::string ReasonFor(const std::string& server) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    ::setenv("CUPS_SERVERROOT", std::filesystem::temp_directory_path().c_str(), 1);
    backends::cups::CupsTimeoutsInUse() = kShort;
    platform::PrinterFailure why;
    const bool connected = backends::cups::ConnectToCups(why) != nullptr;
    const std::string answer = connected ? "connected"
                                         : std::to_string(static_cast<int>(why.fault)) + "\n" +
                                               why.subject + "\n" + why.reason;
    static_cast<void>(::write(pipe_fds[1], answer.data(), answer.size()));
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  char buffer[512];
  const auto deadline = Clock::now() + 20s;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd reading{pipe_fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&reading, 1, static_cast<int>(left.count())) == 0) {
      ::kill(pid, SIGKILL);
      answer = "no reason within 20 s";
      break;
    }
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0)
      break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  ::waitpid(pid, nullptr, 0);
  return answer;
}

// A server that takes the connection and never answers, one that drops the connection
// attempts, one that answers a byte at a time without end, and one that refuses the
// connection, each reported for what it is, within the bounds.
TEST(CupsConnection, AServerThatDoesNotAnswerOrRefusesIsReportedWithinTheBound) {
  SilentListener silent;
  DroppingListener dropping;
  TricklingServer trickling;
  SilentListener refusing;
  refusing.Close();
  struct Case {
    const char* name;
    int port;
    platform::PrinterFault fault;
    const char* reason;
  };
  for (const Case& c :
       {Case{"silent", silent.port(), platform::PrinterFault::kSilentServer, "does not answer"},
        Case{"dropping connection attempts", dropping.port(), platform::PrinterFault::kSilentServer,
             "does not answer"},
        Case{"trickling", trickling.port(), platform::PrinterFault::kSilentServer,
             "does not answer"},
        Case{"refusing", refusing.port(), platform::PrinterFault::kNoServer,
             "cannot be reached: Connection refused"}}) {
    SCOPED_TRACE(c.name);
    const std::string server = "127.0.0.1:" + std::to_string(c.port);
    const auto start = Clock::now();
    const std::string why = ReasonFor(server);
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(why, std::to_string(static_cast<int>(c.fault)) + "\n" + server +
                       "\nthe print server at " + server + " " + c.reason);
  }
}

class FrozenCupsdTest : public SharedCupsdTest {
 protected:
  void SetUp() override {
    SharedCupsdTest::SetUp();
    saved_ = backends::cups::CupsTimeoutsInUse();
    backends::cups::CupsTimeoutsInUse() = kShort;
  }
  void TearDown() override {
    cupsd.Thaw();
    backends::cups::CupsTimeoutsInUse() = saved_;
  }

  backends::cups::CupsTimeouts saved_;
};

// The server frozen in the middle of a document: the writes stop making progress, and the
// job fails within the bound, saying that the server does not answer.
TEST_F(FrozenCupsdTest, AServerFrozenInTheMiddleOfADocumentFailsItWithinTheBound) {
  backends::cups::CupsSink sink("cap", "", "");
  sink.BeginDocument();
  cupsd.Freeze();
  const std::string chunk(1 << 20, 'x');
  const auto start = Clock::now();
  try {
    for (int i = 0; i < 1024; ++i)
      sink.Write(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size());
    ADD_FAILURE() << "1 GiB sent to a frozen server";
  } catch (const platform::PrinterError& error) {
    EXPECT_NE(std::string(error.what()).find("does not answer"), std::string::npos) << error.what();
  }
  EXPECT_LT(Clock::now() - start, 20s);
}

}  // namespace
}  // namespace lentar::testing
