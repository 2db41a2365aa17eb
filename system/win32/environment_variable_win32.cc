/*
 * Looks up an environment variable in its UTF-16 form, so that characters outside the ANSI code
 * page survive.
 */
#include <cstdlib>

#include "system/environment_variable.h"
#include "system/win32/text_win32.h"

namespace lentar::system {

std::optional<std::string> EnvironmentVariable(const char* name) {
  const wchar_t* value = ::_wgetenv(Utf8ToWide(name).c_str());
  if (value == nullptr)
    return std::nullopt;
  return WideToUtf8(value);
}

}  // namespace lentar::system
