// The agent's connection to the print service, shared by the CUPS destination lookup and the
// CUPS job submission.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backends/cups/cups_library.h"
#include "platform/printer.h"

namespace lentar::backends::cups {

struct HttpCloser {
  void operator()(http_t* http) const { Cups().httpClose(http); }
};
using CupsConnection = std::unique_ptr<http_t, HttpCloser>;

// The owners of a destination and of what it supports, as libcups gives them.
struct DestFree {
  void operator()(cups_dest_t* dest) const { Cups().cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { Cups().cupsFreeDestInfo(info); }
};

// How long an exchange with the print server may wait for it. A server that stops
// answering (frozen, a listener that accepts and never answers, or one that sends a byte
// now and then) fails the exchange then, instead of holding the job for ever.
struct CupsTimeouts {
  int connect_milliseconds = 30000;  // for a connection, whatever the server does
  double request_seconds = 30;       // for the whole answer, and for each wait without progress
  int document_waits = 2;            // the waits a write of a document may take without progress
};
// The bounds in force; the tests shorten them.
CupsTimeouts& CupsTimeoutsInUse();

// One exchange with the print server over `http`, while it lives: a request and its answer,
// or a write of a document's bytes. The whole answer must have come within
// CupsTimeouts::request_seconds of the exchange's start, however it trickles in: then the
// connection is shut down, the exchange fails and LastCupsError says that the server does
// not answer. A write fails once it has waited request_seconds CupsTimeouts::document_waits
// times in a row without progress, as long as a document of any size may take.
class CupsExchange {
 public:
  enum class Kind { kRequest, kDocumentWrite };

  explicit CupsExchange(http_t* http, Kind kind = Kind::kRequest);
  ~CupsExchange();
  CupsExchange(const CupsExchange&) = delete;
  CupsExchange& operator=(const CupsExchange&) = delete;

 private:
  class Deadline;
  std::unique_ptr<Deadline> deadline_;  // of a request's answer
};

// Connects to the print server that libcups is set up for (CUPS_SERVER, client.conf or the
// local scheduler) and makes sure that it answers. Null when it does not, with the failure
// in `why`: a server that cannot be reached (PrinterFault::kNoServer) or does not answer
// (kSilentServer), the server its subject, and its reason "the print server at HOST:PORT
// does not answer" or what kept the connection from being made; or a library that cannot
// be used (kNoPrintSystemLibrary).
CupsConnection ConnectToCups(platform::PrinterFailure& why);
// The same for printing to `destination`: throws PrinterError naming it when none answers.
CupsConnection ConnectToCupsFor(std::string_view destination);

// "CUPS destination \"NAME\"", the subject of the messages about destination NAME.
std::string CupsSubject(std::string_view destination);

// The reason for the failure of the last request: that the server did not answer in time,
// else the reason libcups gives.
std::string LastCupsError();

// The failure of the last request about `destination` (empty for the default destination):
// its reason is CupsSubject of `destination`, what failed (`what`) and LastCupsError. It is
// a server that did not answer in time, a queue that accepts no jobs, and otherwise
// `fault`.
platform::PrinterFailure LastCupsFailure(std::string_view destination, std::string_view what,
                                         platform::PrinterFault fault);

}  // namespace lentar::backends::cups
