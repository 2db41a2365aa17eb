#include "backends/cups/cups_connection.h"

#include <cstring>

#include "platform/printer.h"

namespace lentar::platform {
namespace {

// Long enough for a print server across a slow network, short enough that a server that
// silently drops the connection does not hold the job for long.
constexpr int kConnectMilliseconds = 10000;

}  // namespace

CupsConnection ConnectToCups(std::string& why) {
  const CupsFunctions* cups = LoadCups(why);
  if (cups == nullptr)
    return nullptr;
  const char* server = cups->cupsServer();
  // Made without connecting (a timeout of 0), so that a failed connection keeps its error.
  CupsConnection http(cups->httpConnect2(server, cups->ippPort(), nullptr, AF_UNSPEC,
                                         cups->cupsEncryption(), /*blocking=*/1, /*msec=*/0,
                                         nullptr));
  if (http && cups->httpReconnect2(http.get(), kConnectMilliseconds, nullptr) == 0)
    return http;
  why = std::string("the print server ") + server + " does not answer";
  if (http)
    why += std::string(": ") + std::strerror(cups->httpError(http.get()));
  return nullptr;
}

CupsConnection ConnectToCupsFor(std::string_view destination) {
  std::string why;
  CupsConnection http = ConnectToCups(why);
  if (!http)
    throw PrinterError(CupsSubject(destination) + ": " + why);
  return http;
}

std::string CupsSubject(std::string_view destination) {
  return "CUPS destination \"" + std::string(destination) + "\"";
}

std::string LastCupsError() {
  const CupsFunctions& cups = Cups();
  const char* text = cups.cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : cups.ippErrorString(cups.cupsLastError());
}

}  // namespace lentar::platform
