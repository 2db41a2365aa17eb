// Lines of the trace printer's format (docs/trace-format.md), for the traces that tests
// expect.
#pragma once

#include <string>

namespace lentar::testing {

// The first line of a document on the trace printer's default page, A4 at 600 dpi.
inline constexpr char kA4Portrait[] = "begin portrait 4961x7016 dpi=600\n";
inline constexpr char kA4Landscape[] = "begin landscape 7016x4961 dpi=600\n";
// The agent's font at 600 dpi and the default scale: a cell of 58 by 100 pixels, no bold,
// italic or underline.
inline constexpr char kPlainFont[] = "-100,-58,400,0,0";

// The line of the byte `c` drawn at (x, y) in `font` (its five fields, as in kPlainFont).
std::string TraceText(int x, int y, char c, const char* font = kPlainFont);

}  // namespace lentar::testing
