// Finding the CUPS destination that a job prints to, and the paper it prints on.
#pragma once

#include <optional>
#include <string>

#include "platform/page_setup.h"

namespace lentar::platform {

struct CupsDestination {
  std::string queue;  // the queue that jobs are submitted to
  // The destination's default paper as a PWG media name, which every job asks for so that
  // the paper matches the drawing; empty when the destination names no default media.
  std::string media;
  // That paper and its margins at the agent's drawing resolution; A4 without margins when
  // the destination names no default media (a raw queue).
  PageSetup setup;
};

// The destination `name` ("QUEUE" or "QUEUE/INSTANCE"). Throws PrinterError naming it and
// the reason when no print server answers or the server has no such destination.
CupsDestination FindCupsDestination(const std::string& name);

// The default destination as libcups resolves it (lpoptions, PRINTER, LPDEST, the server's
// default). nullopt when no print server answers or none is set, with the reason in `why`.
std::optional<CupsDestination> FindDefaultCupsDestination(std::string& why);

}  // namespace lentar::platform
