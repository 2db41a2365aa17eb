#include "backends/cups/cups_connection.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/printer.h"
#include "system/posix/unique_fd.h"

namespace lentar::backends::cups {
namespace {

// The waits of the exchange under way; the agent talks to one server, on one thread.
struct ExchangeWaits {
  int allowed = 1;
  int taken = 0;
  bool timed_out = false;  // since the last request began
};
ExchangeWaits waits;

// Called by libcups each time a read or write has waited request_seconds without progress:
// 1 waits once more, 0 fails the exchange.
int OnTimeout(http_t*, void*) {
  if (++waits.taken < waits.allowed)
    return 1;
  waits.timed_out = true;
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

// The error of a plain connection to the server, for the reason libcups does not keep
// (it reports every failed connection as "Host is down").
int ConnectionError(const char* server, int port) {
  if (server[0] == '/') {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server, sizeof address.sun_path - 1);
    const system::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
               ? 0
               : errno;
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(server, std::to_string(port).c_str(), &hints, &found) != 0)
    return EHOSTUNREACH;
  int error = EHOSTUNREACH;
  for (const addrinfo* a = found; a != nullptr && error != 0; a = a->ai_next) {
    const system::UniqueFd socket(
        ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
    error = ::connect(socket.fd(), a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
  }
  ::freeaddrinfo(found);
  return error;
}

}  // namespace

CupsTimeouts& CupsTimeoutsInUse() {
  static CupsTimeouts timeouts;
  return timeouts;
}

void BeginExchange(bool document_write) {
  waits = {document_write ? CupsTimeoutsInUse().document_waits : 1, 0, false};
}

CupsConnection ConnectToCups(platform::PrinterFailure& why) {
  std::string library_failure;
  const CupsFunctions* cups = LoadCups(library_failure);
  if (cups == nullptr) {
    why = {platform::PrinterFault::kNoCupsLibrary, "", library_failure};
    return nullptr;
  }
  const CupsTimeouts& timeouts = CupsTimeoutsInUse();
  const char* server = cups->cupsServer();
  const int port = cups->ippPort();
  // Made without connecting (a timeout of 0), so that the connection is bounded by its own.
  CupsConnection http(cups->httpConnect2(server, port, nullptr, AF_UNSPEC, cups->cupsEncryption(),
                                         /*blocking=*/1, /*msec=*/0, nullptr));
  const auto start = std::chrono::steady_clock::now();
  if (!http || cups->httpReconnect2(http.get(), timeouts.connect_milliseconds, nullptr) != 0) {
    const auto waited = std::chrono::steady_clock::now() - start;
    const int error = ConnectionError(server, port);
    why =
        waited >= std::chrono::milliseconds(timeouts.connect_milliseconds) || error == 0
            ? Silent(server, port)
            : platform::PrinterFailure{platform::PrinterFault::kNoServer, ServerName(server, port),
                                       "the print server at " + ServerName(server, port) +
                                           " cannot be reached: " + std::strerror(error)};
    return nullptr;
  }
  cups->httpSetTimeout(http.get(), timeouts.request_seconds, OnTimeout, nullptr);
  // A server that takes connections without answering is found here, by a request whose
  // wait is bounded: some lookups of libcups retry on connections of their own instead.
  BeginExchange();
  ipp_t* request = cups->ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cups->cupsUser());
  if (ipp_t* response = cups->cupsDoRequest(http.get(), request, "/"))
    cups->ippDelete(response);
  if (waits.timed_out) {
    why = Silent(server, port);
    return nullptr;
  }
  BeginExchange();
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
  if (waits.timed_out)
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
  if (waits.timed_out) {
    failure.fault = platform::PrinterFault::kSilentServer;
    failure.subject = ServerName(cups.cupsServer(), cups.ippPort());
  } else if (cups.cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
    failure.fault = platform::PrinterFault::kNotAccepting;
  }
  return failure;
}

}  // namespace lentar::backends::cups
