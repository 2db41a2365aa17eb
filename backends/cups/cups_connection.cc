#include "backends/cups/cups_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/printer.h"
#include "system/posix/connect_by.h"
#include "system/posix/termination_signals.h"
#include "system/posix/unique_fd.h"

namespace lentar::backends::cups {
namespace {

using Clock = std::chrono::steady_clock;

// The waits of the exchange under way; the agent talks to one server, on one thread.
struct ExchangeWaits {
  int allowed = 1;
  int taken = 0;
};
ExchangeWaits waits;
// Whether the exchange under way has run out of time: set by its answer's deadline, on a
// thread of its own, or by the waits.
std::atomic<bool> timed_out{false};

// Called by libcups each time a read or write has waited request_seconds without progress:
// 1 waits once more, 0 fails the exchange.
int OnTimeout(http_t*, void*) {
  if (timed_out.load())
    return 0;
  if (++waits.taken < waits.allowed)
    return 1;
  timed_out.store(true);
  return 0;
}

std::string ServerName(const char* server, int port) {
  return server[0] == '/' ? std::string(server) : std::string(server) + ":" + std::to_string(port);
}

std::string NotAnswering(const char* server, int port) {
  return "the print server at " + ServerName(server, port) + " does not answer";
}

platform::PrinterFailure Silent(const char* server, int port) {
  return {platform::PrinterFault::kSilentServer, ServerName(server, port),
          NotAnswering(server, port)};
}

// The error of a plain connection to the server, made by the deadline, for the reason
// libcups does not keep (it reports every failed connection as "Host is down").
int ConnectionError(const char* server, int port, Clock::time_point deadline) {
  if (server[0] == '/') {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server, sizeof address.sun_path - 1);
    const system::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    return system::ConnectBy(socket.fd(), reinterpret_cast<const sockaddr*>(&address),
                             sizeof address, deadline);
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(server, std::to_string(port).c_str(), &hints, &found) != 0)
    return EHOSTUNREACH;
  int error = EHOSTUNREACH;
  for (const addrinfo* a = found; a != nullptr && error != 0 && error != ETIMEDOUT;
       a = a->ai_next) {
    const system::UniqueFd socket(
        ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
    error = system::ConnectBy(socket.fd(), a->ai_addr, a->ai_addrlen, deadline);
  }
  ::freeaddrinfo(found);
  return error;
}

}  // namespace

// The deadline of a request's answer: a thread of its own waits for it, and shuts the
// connection down when it comes first, which ends every read of libcups on it at once.
// The thread shuts down a descriptor of its own for the connection, never one that libcups
// may have closed and the process reused meanwhile.
class CupsExchange::Deadline {
 public:
  Deadline(int fd, Clock::time_point end)
      : connection_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)), end_(end) {
    // The thread never takes the job's termination signals, which are handled on the
    // agent's main thread.
    const system::TerminationSignalsHeld held;
    watcher_ = std::thread([this] { Watch(); });
  }
  ~Deadline() {
    {
      const std::lock_guard lock(mutex_);
      over_ = true;
    }
    wake_.notify_one();
    watcher_.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_until(lock, end_, [this] { return over_; }))
      return;
    timed_out.store(true);
    ::shutdown(connection_.fd(), SHUT_RDWR);
  }

  const system::UniqueFd connection_;
  const Clock::time_point end_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool over_ = false;
  std::thread watcher_;
};

CupsExchange::CupsExchange(http_t* http, Kind kind) {
  const CupsTimeouts& timeouts = CupsTimeoutsInUse();
  waits = {kind == Kind::kDocumentWrite ? timeouts.document_waits : 1, 0};
  timed_out.store(false);
  const int fd = Cups().httpGetFd(http);
  if (kind == Kind::kRequest && fd >= 0) {
    const auto bound = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(timeouts.request_seconds));
    deadline_ = std::make_unique<Deadline>(fd, Clock::now() + bound);
  }
}

CupsExchange::~CupsExchange() = default;

CupsTimeouts& CupsTimeoutsInUse() {
  static CupsTimeouts timeouts;
  return timeouts;
}

CupsConnection ConnectToCups(platform::PrinterFailure& why) {
  std::string library_failure;
  const CupsFunctions* cups = LoadCups(library_failure);
  if (cups == nullptr) {
    why = {platform::PrinterFault::kNoPrintSystemLibrary, "CUPS", library_failure};
    return nullptr;
  }
  const CupsTimeouts& timeouts = CupsTimeoutsInUse();
  const char* server = cups->cupsServer();
  const int port = cups->ippPort();
  // Made without connecting (a timeout of 0), so that the connection is bounded by its own.
  CupsConnection http(cups->httpConnect2(server, port, nullptr, AF_UNSPEC, cups->cupsEncryption(),
                                         /*blocking=*/1, /*msec=*/0, nullptr));
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeouts.connect_milliseconds);
  if (!http || cups->httpReconnect2(http.get(), timeouts.connect_milliseconds, nullptr) != 0) {
    // The reason is found within what is left of the bound: a server that drops the
    // connection attempts does so to this one too.
    const int error =
        Clock::now() >= deadline ? ETIMEDOUT : ConnectionError(server, port, deadline);
    why =
        error == 0 || error == ETIMEDOUT
            ? Silent(server, port)
            : platform::PrinterFailure{platform::PrinterFault::kNoServer, ServerName(server, port),
                                       "the print server at " + ServerName(server, port) +
                                           " cannot be reached: " + std::strerror(error)};
    return nullptr;
  }
  cups->httpSetTimeout(http.get(), timeouts.request_seconds, OnTimeout, nullptr);
  // A server that takes connections without answering is found here, by a request whose
  // answer is bounded: some lookups of libcups retry on connections of their own instead.
  {
    const CupsExchange exchange(http.get());
    ipp_t* request = cups->ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                       cups->cupsUser());
    if (ipp_t* response = cups->cupsDoRequest(http.get(), request, "/"))
      cups->ippDelete(response);
  }
  if (timed_out.load()) {
    why = Silent(server, port);
    return nullptr;
  }
  return http;
}

CupsConnection ConnectToCupsFor(std::string_view destination) {
  platform::PrinterFailure why;
  CupsConnection http = ConnectToCups(why);
  if (!http) {
    why.reason = CupsSubject(destination) + ": " + why.reason;
    throw platform::PrinterError(why);
  }
  return http;
}

std::string CupsSubject(std::string_view destination) {
  return "CUPS destination \"" + std::string(destination) + "\"";
}

std::string LastCupsError() {
  const CupsFunctions& cups = Cups();
  if (timed_out.load())
    return NotAnswering(cups.cupsServer(), cups.ippPort());
  const char* text = cups.cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : cups.ippErrorString(cups.cupsLastError());
}

platform::PrinterFailure LastCupsFailure(std::string_view destination, std::string_view what,
                                         platform::PrinterFault fault) {
  const CupsFunctions& cups = Cups();
  platform::PrinterFailure failure{fault, std::string(destination),
                                   (destination.empty() ? "" : CupsSubject(destination) + ": ") +
                                       std::string(what) + LastCupsError()};
  if (timed_out.load()) {
    failure.fault = platform::PrinterFault::kSilentServer;
    failure.subject = ServerName(cups.cupsServer(), cups.ippPort());
  } else if (cups.cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
    failure.fault = platform::PrinterFault::kNotAccepting;
  }
  return failure;
}

}  // namespace lentar::backends::cups
