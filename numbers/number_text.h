// The start that the host's lenient number conversions share.
#pragma once

#include <cstddef>
#include <string_view>

namespace lentar::numbers {

// Moves `i` past the blanks (byte 32 only, not tabs) and the one optional sign at `i` in
// `text`. True when the sign was a minus.
inline bool SkipBlanksAndSign(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ')
    ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    return text[i++] == '-';
  return false;
}

}  // namespace lentar::numbers
