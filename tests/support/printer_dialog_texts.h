// What the tests of the printer setup dialog and of the preview window share.
#pragma once

namespace lentar::testing {

// The printer setup dialog's title, as the tests' agent (in the C locale) gives it.
inline constexpr char kDialogTitle[] = "Print setup";
// A report of three pages: A, B and C.
inline constexpr char kThreePages[] =
    "A\r\n\x0C"
    "B\r\n\x0C"
    "C\r\n";

}  // namespace lentar::testing
