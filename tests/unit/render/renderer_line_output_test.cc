/*
 * Checks how PrintLine walks a line of bytes: it acts on control codes, prints or draws the other
 * bytes at the cursor, and moves the cursor on by one cell for each of those. Each test sets up a
 * renderer on a captured printer, puts the cursor at a known place, empties the trace and then
 * checks the new trace and the final CursorX.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/renderer.h"
#include "settings/settings.h"
#include "tests/support/trace_capture.h"

namespace lentar::render {
namespace {

using testing::TraceCapture;

TEST(PrintLine, GivesEveryByteFromTheBlankUpACellOfItsOwn) {
  // 600 dpi, a cell of 58 by 100 pixels; the line starts at the left margin of 291 (".po 5"),
  // 300 pixels down, and the top margin is 220.
  constexpr char kPlain[] = " font=-100,-58,400,0,0\n";
  constexpr char kUnderlined[] = " font=-100,-58,400,0,1\n";
  struct Case {
    const char* name;
    std::string line;
    bool underline;
    std::string trace;
    std::int32_t cursor_x;
  };
  // Each cell adds 58 to 291, so ten bytes end at 871. After 0x11 the B still stands at 349, since
  // the code takes no cell, and the next steps are 116 wide, to 465 and 581. The literals are
  // split after the hex escapes because a following B would be read as another digit, and the
  // string that begins with a zero byte needs its length given.
  const Case cases[] = {
      {"an empty line", "", false, "", 291},
      {"ten bytes", "0123456789", false,
       std::string("text 291 300 48") + kPlain + "text 349 300 49" + kPlain + "text 407 300 50" +
           kPlain + "text 465 300 51" + kPlain + "text 523 300 52" + kPlain + "text 581 300 53" +
           kPlain + "text 639 300 54" + kPlain + "text 697 300 55" + kPlain + "text 755 300 56" +
           kPlain + "text 813 300 57" + kPlain,
       871},
      {"a blank is left empty", "A B", false,
       std::string("text 291 300 65") + kPlain + "text 407 300 66" + kPlain, 465},
      {"under underline a blank is printed", "A B", true,
       std::string("text 291 300 65") + kUnderlined + "text 349 300 32" + kUnderlined +
           "text 407 300 66" + kUnderlined,
       465},
      {"control bytes without a meaning take no cell", std::string("\0\x03\x06\x1f", 4), false, "",
       291},
      {"251 and 255 are printed as they are", "\xfb\xff", false,
       std::string("text 291 300 251") + kPlain + "text 349 300 255" + kPlain, 407},
      {"a form feed in the middle of a line",
       "A\x0c"
       "B",
       false, std::string("text 291 300 65") + kPlain + "page\ntext 291 220 66" + kPlain, 349},
      {"a wider cell from the middle of a line",
       "A\x11"
       "BC",
       false,
       std::string("text 291 300 65") + kPlain + "text 349 300 66 font=-100,-116,400,0,0\n" +
           "text 465 300 67 font=-100,-116,400,0,0\n",
       581},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const settings::JobSettings settings{.TopMargin = 1};
    TraceCapture capture;
    RenderState state;
    Renderer renderer(settings, state, capture.printer(), [] { return false; });
    // The offset has to be in the state before SetupPageMetrics works out LeftMarginX from it: 5
    // columns of 58.2 pixels make 291.
    state.PrintState.PageOffset = 5;
    capture.printer().BeginDoc();
    renderer.SetupPageMetrics();
    renderer.InitFontTemplate();
    // SetupPageMetrics clears this flag and RebuildFont carries it into the font, so it has to be
    // set between the two.
    state.PrintState.UnderlineFlag = c.underline;
    renderer.RebuildFont();
    state.PrintState.CursorX = state.PrintState.LeftMarginX;
    state.PrintState.CursorY = 300;
    capture.Take();
    const std::string& line = c.line;
    renderer.PrintLine({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
    EXPECT_EQ(capture.Take(), c.trace);
    EXPECT_EQ(state.PrintState.CursorX, c.cursor_x);
  }
}

TEST(PrintLine, DrawnBytesPrintNoCharacterButTakeACell) {
  const settings::JobSettings settings;
  TraceCapture capture;
  RenderState state;
  Renderer renderer(settings, state, capture.printer(), [] { return false; });
  renderer.BeginCopyDocument();
  state.PrintState.CursorX = 0;
  capture.Take();
  // These are 179 and 196, one vertical and one horizontal stroke; two cells of 58 bring the
  // cursor to 116.
  const std::uint8_t line[] = {0xb3, 0xc4};
  renderer.PrintLine(line);
  EXPECT_EQ(capture.Take().find("text"), std::string::npos);
  EXPECT_EQ(state.PrintState.CursorX, 116);
}

}  // namespace
}  // namespace lentar::render
