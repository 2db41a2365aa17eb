// The agent's connection to the print service, shared by the CUPS destination lookup and the
// CUPS job submission.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backends/cups/cups_library.h"

namespace lentar::platform {

struct HttpCloser {
  void operator()(http_t* http) const { Cups().httpClose(http); }
};
using CupsConnection = std::unique_ptr<http_t, HttpCloser>;

// Connects to the print server that libcups is set up for (CUPS_SERVER, client.conf or the
// local scheduler). Null when it does not answer, with the reason in `why`.
CupsConnection ConnectToCups(std::string& why);
// The same for printing to `destination`: throws PrinterError naming it when none answers.
CupsConnection ConnectToCupsFor(std::string_view destination);

// "CUPS destination \"NAME\"", the subject of the messages about destination NAME.
std::string CupsSubject(std::string_view destination);

// The reason libcups gives for the failure of the last request.
std::string LastCupsError();

}  // namespace lentar::platform
