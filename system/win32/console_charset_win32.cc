/*
 * Returns the UTF-8 text unchanged, as a copy the caller owns.
 */
#include "system/console_charset.h"

namespace lentar::system {

std::string InConsoleCharset(std::string_view text) {
  return std::string(text);
}

}  // namespace lentar::system
