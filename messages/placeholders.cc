/*
 * Copies the text from left to right, looking up each braced name on the way and never reading its
 * own output again.
 */
#include "messages/placeholders.h"

#include <algorithm>

namespace lentar::messages {

std::string Filled(std::string_view text, Values values) {
  std::string filled;
  while (!text.empty()) {
    const auto open = text.find('{');
    filled.append(text.substr(0, open));
    if (open == std::string_view::npos)
      break;
    text.remove_prefix(open);
    const auto close = text.find('}');
    const std::string_view name = text.substr(1, close == std::string_view::npos ? 0 : close - 1);
    const auto* value = close == std::string_view::npos
                            ? values.end()
                            : std::find_if(values.begin(), values.end(),
                                           [&](const auto& pair) { return pair.first == name; });
    // Only the brace is consumed, so a placeholder further on is still found: with queue as "Q",
    // "{a {queue}" becomes "{a Q".
    if (value == values.end()) {
      filled += '{';
      text.remove_prefix(1);
      continue;
    }
    filled.append(value->second);
    text.remove_prefix(close + 1);
  }
  return filled;
}

}  // namespace lentar::messages
