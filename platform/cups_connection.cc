#include "platform/cups_connection.h"

#include <cerrno>
#include <cstring>

#include "platform/printer.h"

namespace lentar::platform {
namespace {

// Long enough for a print server across a slow network, short enough that a server that
// silently drops the connection does not hold the job for long.
constexpr int kConnectMilliseconds = 10000;

}  // namespace

CupsConnection ConnectToCups(std::string_view subject) {
  const char* server = cupsServer();
  CupsConnection http(httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                   /*blocking=*/1, kConnectMilliseconds, nullptr));
  if (!http) {
    const int error = errno;
    throw PrinterError(std::string(subject) + ": the print server " + server +
                       " does not answer (" + std::strerror(error) + ")");
  }
  return http;
}

std::string CupsSubject(std::string_view destination) {
  return "CUPS destination \"" + std::string(destination) + "\"";
}

std::string LastCupsError() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
}

}  // namespace lentar::platform
