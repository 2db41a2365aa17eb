// Finding the CUPS destination that a job prints to, and the paper it prints on.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/page_setup.h"
#include "platform/printer.h"

namespace lentar::backends::cups {

struct CupsDestination {
  std::string queue;  // the queue that jobs are submitted to
  // The paper as a PWG media name, which every job asks for so that the paper matches the
  // drawing; empty when none was asked for and the destination names no default media.
  std::string media;
  // That paper and its margins at the agent's drawing resolution: by default the user's
  // media for the destination (lpoptions), else the printer's default media; A4 when the
  // destination names none (a raw queue). Margins are those the destination gives for that
  // paper; a quarter of an inch on every side, as the agent's own PDF printer has, for a
  // destination that names no margins (a raw queue, an IPP printer without
  // media-*-margin) and for a paper it does not list.
  platform::PageSetup setup;
  // The options that every job takes from the destination, as lp applies them: the user's
  // own (lpoptions -p QUEUE -o NAME=VALUE) and the queue's defaults, but the paper, which
  // `media` gives, and the copies, which the job makes itself.
  std::vector<std::pair<std::string, std::string>> options;
};

// The destination `name` ("QUEUE" or "QUEUE/INSTANCE") with the paper `paper` ("a4",
// "letter", a PWG media name; empty for the destination's default). Throws PrinterError
// naming it and the reason when no print server answers, the server has no such
// destination or the paper is unknown.
CupsDestination FindCupsDestination(const std::string& name, const std::string& paper = "");

// The default destination as libcups resolves it (lpoptions, PRINTER, LPDEST, the server's
// default). nullopt when no print server answers or none is set, with the failure in `why`
// (ConnectToCups; PrinterFault::kNoDefaultQueue for none set).
std::optional<CupsDestination> FindDefaultCupsDestination(platform::PrinterFailure& why);

// The name of the default destination's queue, found as FindDefaultCupsDestination finds it,
// without asking for what the queue prints on.
std::optional<std::string> FindDefaultCupsQueue(platform::PrinterFailure& why);

}  // namespace lentar::backends::cups
