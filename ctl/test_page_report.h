// The test page as a spool file of the host's, which the agent prints as it prints every
// report: a frame where every report's text begins, its lines running to the edges of the
// printable area, a ruler of the columns, numbered lines down to the last one the page
// holds, the accented letters, the type styles, frames of single and double lines and the
// shades.
#pragma once

#include <string>

namespace lentar::ctl {

// What the page says of the printer it is printed on.
struct TestPageFacts {
  std::string printer;  // its name, or "" for the default printer
  float scale = 97;     // the settings' scale, per cent
  float top_margin = 0;
  float left_margin = 0;
};

// The spool file's bytes (code page 852, CR LF line ends) of a page of `lines` lines, the
// number the page holds.
std::string TestPageReport(int lines, const TestPageFacts& facts);

}  // namespace lentar::ctl
