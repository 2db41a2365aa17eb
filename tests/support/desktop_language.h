// The language of a user's desktop, for the agent run by a test.
#pragma once

#include <map>
#include <string>

#include "platform/catalogue.h"

namespace lentar::testing {

// The Czech desktop's locale.
inline constexpr char kCzech[] = "cs_CZ.UTF-8";
// The same in Latin-2, the character set of older Czech consoles.
inline constexpr char kCzechLatin2[] = "cs_CZ.ISO-8859-2";

// What gives the agent the locale `locale` ("cs_CZ.UTF-8", "C") as a desktop gives it: LANG.
// Where the system lacks the locale (a fresh machine has only C), it comes from the tests'
// own copy of it, which the build made with localedef (LOCPATH).
std::map<std::string, std::string> DesktopLanguage(const std::string& locale);

// The agent's catalogue of `language` ("cs") as the build made it, read without gettext.
const platform::Catalogue& BuiltCatalogue(const std::string& language);

}  // namespace lentar::testing
