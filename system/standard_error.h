// Standard error, where the agent's messages and notices go without a desktop.
#pragma once

#include <string_view>

namespace lentar::system {

// Writes the lines `lines` (UTF-8, as platform::ConsoleText and ConsoleLine give them) to standard
// error in the character set of the user's locale, and flushes it.
void WriteToStandardError(std::string_view lines);

}  // namespace lentar::system
