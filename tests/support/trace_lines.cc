/*
 * Builds the trace line of one drawn byte, its code unsigned: '\x8f' gives 143, not -113.
 */
#include "tests/support/trace_lines.h"

namespace lentar::testing {

std::string TraceText(int x, int y, char c, const char* font) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(static_cast<unsigned char>(c)) + " font=" + font + "\n";
}

}  // namespace lentar::testing
