/*
 * Converts the lines, then writes them by length; no newline is added, and write errors are not
 * reported.
 */
#include "system/standard_error.h"

#include <cstdio>
#include <string>

#include "system/console_charset.h"

namespace lentar::system {

void WriteToStandardError(std::string_view lines) {
  const std::string text = InConsoleCharset(lines);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace lentar::system
