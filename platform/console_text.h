// A message as the console shows it, with no control character in it that the terminal
// would act on.
#pragma once

#include <string>
#include <string_view>

namespace lentar::platform {

// `text` with every control character shown escaped: a byte below 32 and 127 as \xHH (an
// escape sequence or a newline in a spool file's name would reach the terminal), the
// control characters U+0080 to U+009F written in UTF-8 as \u00HH, and a byte 128 to 159
// that belongs to no UTF-8 character (which an 8-bit terminal takes for one of them) as
// \xHH. Everything else is kept byte for byte, also bytes that are not UTF-8.
std::string ConsoleText(std::string_view text);

// The line `line` of standard error (its line feed at the end, if any, being its end) as the
// console shows it: ConsoleText of the rest, and a line feed.
std::string ConsoleLine(std::string_view line);

}  // namespace lentar::platform
