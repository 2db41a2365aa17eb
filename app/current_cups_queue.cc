/*
 * Finds the CUPS queue for a job without a dialog: a named printer decides alone, and the default
 * destination is asked only when none is named.
 */
#include "app/current_cups_queue.h"

#include <string_view>

#include "backends/cups/cups_destination.h"

namespace lentar {

std::string CurrentCupsQueue(const PrinterSettings& settings) {
  constexpr std::string_view kCups = "cups:";
  // "cups:office" gives "office"; another kind, such as "pdf:/tmp", gives "" and not the default
  // queue.
  if (const auto named = settings.Find("LENTAR_PRINTER", config::kPrinter))
    return named->value.starts_with(kCups) ? named->value.substr(kCups.size()) : "";
  std::string why;
  const auto destination = platform::FindDefaultCupsDestination(why);
  return destination ? destination->queue : "";
}

}  // namespace lentar
