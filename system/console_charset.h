// Texts for the console in the character set of the user's locale, which the terminal shows.
#pragma once

#include <string>
#include <string_view>

namespace lentar::system {

// The UTF-8 text `text` in the character set of the user's locale (LC_ALL, LC_CTYPE, LANG),
// what it lacks transliterated as the locale does it ("„" as '"', "€" as "EUR") and a
// character with no transliteration as '?'. Any thread may call it. Kept as it is where the locale
// is UTF-8, unknown, or the C locale (whose ASCII says nothing of the terminal), and on Windows,
// whose console streams take bytes as given. Bytes that are not UTF-8 are kept.
std::string InConsoleCharset(std::string_view text);

}  // namespace lentar::system
