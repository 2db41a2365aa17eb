// Conversions between the agent's UTF-8 texts and the UTF-16 texts of the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace lentar::system {

// Ill-formed input becomes U+FFFD, in either direction.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The system's description of the error code `error` (a GetLastError value), in UTF-8,
// without a trailing line end; the number when the system has none.
std::string SystemErrorText(unsigned long error);

}  // namespace lentar::system
