/*
 * Converts text to the console's character set, then writes and flushes it.
 */
#include "backends/console/standard_error.h"

#include <cstdio>
#include <string>

#include "system/console_charset.h"

namespace lentar::backends::console {

void WriteToStandardError(std::string_view lines) {
  const std::string text = system::InConsoleCharset(lines);
  // Written by its size, so a NUL inside does not end it.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace lentar::backends::console
