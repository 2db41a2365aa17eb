#include <gtest/gtest.h>

#include <string>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

TEST(RuledTable, RulesJoinFromCellToCellAndLineToLine) {
  // Code page 852, five cells a line:
  //   ┌─┬─┐
  //   │č│░│
  //   ╠═╬═╣
  //   ║▒║▓║
  //   ╚═╩═╝
  const std::string spool =
      "\xDA\xC4\xC2\xC4\xBF\r\n"
      "\xB3\x9F\xB3\xB0\xB3\r\n"
      "\xCC\xCD\xCE\xCD\xB9\r\n"
      "\xBA\xB1\xBA\xB2\xBA\r\n"
      "\xC8\xCD\xCA\xCD\xBC\r\n";
  // Cells of 58 by 100 pixels: the horizontal rules run at y 50 and 450 and through the
  // middle row at 250, each segment ending where the next cell's begins; the vertical rules
  // at x 29, 145 and 261 run on from line to line. Double frames print as single ones.
  Sandbox sandbox;
  const AgentResult result = sandbox.Print(spool);
  EXPECT_EQ(result.out,
            "begin portrait 4961x7016 dpi=600\n"
            // ┌─┬─┐
            "line 29 100 29 50 pen=black,4\n"
            "line 29 50 58 50 pen=black,4\n"
            "line 58 50 116 50 pen=black,4\n"
            "line 116 50 174 50 pen=black,4\n"
            "line 145 50 145 100 pen=black,4\n"
            "line 174 50 232 50 pen=black,4\n"
            "line 232 50 261 50 pen=black,4\n"
            "line 261 50 261 100 pen=black,4\n"
            // │č│░│
            "line 29 100 29 200 pen=black,4\n"
            "text 58 100 232 font=-100,-58,400,0,0\n"
            "line 145 100 145 200 pen=black,4\n"
            "rect 174 100 232 200 brush=bdiagonal,black pen=none,4\n"
            "line 261 100 261 200 pen=black,4\n"
            // ╠═╬═╣
            "line 29 200 29 300 pen=black,4\n"
            "line 29 250 58 250 pen=black,4\n"
            "line 58 250 116 250 pen=black,4\n"
            "line 116 250 174 250 pen=black,4\n"
            "line 145 200 145 300 pen=black,4\n"
            "line 174 250 232 250 pen=black,4\n"
            "line 232 250 261 250 pen=black,4\n"
            "line 261 200 261 300 pen=black,4\n"
            // ║▒║▓║
            "line 29 300 29 400 pen=black,4\n"
            "rect 58 300 116 400 brush=cross,black pen=none,4\n"
            "line 145 300 145 400 pen=black,4\n"
            "rect 174 300 232 400 brush=diagcross,black pen=none,4\n"
            "line 261 300 261 400 pen=black,4\n"
            // ╚═╩═╝
            "line 29 400 29 450 pen=black,4\n"
            "line 29 450 58 450 pen=black,4\n"
            "line 58 450 116 450 pen=black,4\n"
            "line 116 450 174 450 pen=black,4\n"
            "line 145 400 145 450 pen=black,4\n"
            "line 174 450 232 450 pen=black,4\n"
            "line 232 450 261 450 pen=black,4\n"
            "line 261 400 261 450 pen=black,4\n"
            "end\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
}  // namespace lentar::testing
