/*
 * Checks how the renderer turns box-drawing and block bytes into strokes and filled rectangles
 * that fit the character cell. Most tests draw through a rig whose printer writes a text trace:
 * they set the cell metrics or apply control codes, call DrawGlyph, and compare what Take returns.
 * The trace gives each shape with the pen and brush in force, but not the calls that set them, so
 * the last test uses a canvas that records those calls in order. Positions are pixels counted from
 * the cursor, which DrawGlyph leaves where it is.
 */
#include "render/drawn_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "tests/support/renderer_rig.h"

namespace lentar::render {
namespace {

// A renderer at the start of a document, which draws one glyph at a time.
class Rig : public testing::RendererRig {
 public:
  using RendererRig::RendererRig;

  // Sets the cell metrics, puts the cursor at the origin and draws `byte`.
  std::string Draw(std::uint8_t byte, std::int32_t w, std::int32_t h, std::int32_t hw,
                   std::int32_t hh) {
    // The metrics go straight into the state, without RebuildFont, so a case can pair any cell
    // size with any halves and needs no resolution or control code that would produce them.
    PrintState& s = state();
    s.CellWidth = w;
    s.LineHeight = h;
    s.HalfCellWidth = hw;
    s.HalfLineHeight = hh;
    s.CursorX = 0;
    s.CursorY = 0;
    // DrawGlyph gets the byte as its argument and also has to clear CurrentByte. Setting it first
    // gives the check below its meaning, as a leftover 0 would pass by itself.
    s.CurrentByte = byte;
    renderer().DrawGlyph(byte);
    EXPECT_EQ(s.CurrentByte, 0);
    return Take();
  }
};

TEST(DrawGlyph, DrawsEachShapeIntoTheCell) {
  struct Case {
    std::uint8_t byte;
    // The halves are given apart from w and h because hh is not always half of h: a short line of
    // 38 pixels keeps the 25 of its full line of 50.
    std::int32_t w, h, hw, hh;
    const char* trace;
  };
  // The trace is compared as text, so the order and direction of the strokes count. In 218 the
  // vertical stroke runs upward, from 15,50 to 15,25, and ends where the stroke to the right edge
  // begins. For 254 the edges lie at one and three quarters of the cell: 30 by 50 gives 7.5, 12.5,
  // 22.5 and 37.5, hence 8, 12, 22 and 38. They follow from w and h alone: with 75 and an hh of
  // 50, 18.75 and 56.25 become 19 and 56.
  const Case cases[] = {
      {179, 30, 50, 15, 25, "line 15 0 15 50 pen=black,4\n"},
      {196, 30, 50, 15, 25, "line 0 25 30 25 pen=black,4\n"},
      {180, 30, 50, 15, 25, "line 0 25 15 25 pen=black,4\nline 15 0 15 50 pen=black,4\n"},
      {195, 30, 50, 15, 25, "line 15 0 15 50 pen=black,4\nline 15 25 30 25 pen=black,4\n"},
      {193, 30, 50, 15, 25, "line 0 25 30 25 pen=black,4\nline 15 0 15 25 pen=black,4\n"},
      {194, 30, 50, 15, 25, "line 0 25 30 25 pen=black,4\nline 15 25 15 50 pen=black,4\n"},
      {197, 30, 50, 15, 25, "line 0 25 30 25 pen=black,4\nline 15 0 15 50 pen=black,4\n"},
      {217, 30, 50, 15, 25, "line 0 25 15 25 pen=black,4\nline 15 0 15 25 pen=black,4\n"},
      {191, 30, 50, 15, 25, "line 0 25 15 25 pen=black,4\nline 15 25 15 50 pen=black,4\n"},
      {192, 30, 50, 15, 25, "line 15 0 15 25 pen=black,4\nline 15 25 30 25 pen=black,4\n"},
      {218, 30, 50, 15, 25, "line 15 50 15 25 pen=black,4\nline 15 25 30 25 pen=black,4\n"},
      {176, 30, 50, 15, 25, "rect 0 0 30 50 brush=bdiagonal,black pen=none,4\n"},
      {177, 30, 50, 15, 25, "rect 0 0 30 50 brush=cross,black pen=none,4\n"},
      {178, 30, 50, 15, 25, "rect 0 0 30 50 brush=diagcross,black pen=none,4\n"},
      {219, 30, 50, 15, 25, "rect 0 0 30 50 brush=solid,black pen=black,4\n"},
      {220, 30, 50, 15, 25, "rect 0 25 30 50 brush=solid,black pen=black,4\n"},
      {223, 30, 50, 15, 25, "rect 0 0 30 25 brush=solid,black pen=black,4\n"},
      // The black square: quarters of the cell rounded with halves to the even neighbour.
      {254, 30, 50, 15, 25, "rect 8 12 22 38 brush=solid,black pen=black,4\n"},
      {254, 58, 100, 29, 50, "rect 14 25 44 75 brush=solid,black pen=black,4\n"},
      {254, 29, 75, 14, 50, "rect 7 19 22 56 brush=solid,black pen=black,4\n"},
      {254, 10, 6, 5, 3, "rect 2 2 8 4 brush=solid,black pen=black,4\n"},
      // Short lines: vertical strokes span the line, horizontal ones keep to the full
      // line's middle.
      {179, 30, 38, 15, 25, "line 15 0 15 38 pen=black,4\n"},
      {196, 30, 38, 15, 25, "line 0 25 30 25 pen=black,4\n"},
      {194, 30, 38, 15, 25, "line 0 25 30 25 pen=black,4\nline 15 25 15 38 pen=black,4\n"},
      {220, 30, 38, 15, 25, "rect 0 25 30 38 brush=solid,black pen=black,4\n"},
      // An odd cell width: the vertical strokes stand at its half, rounded down.
      {197, 29, 50, 14, 25, "line 0 25 29 25 pen=black,4\nline 14 0 14 50 pen=black,4\n"},
  };
  // One rig serves the whole table, since Draw sets the metrics and the cursor again each time and
  // takes the trace away with it.
  Rig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE("byte " + std::to_string(c.byte) + " in a cell " + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    EXPECT_EQ(rig.Draw(c.byte, c.w, c.h, c.hw, c.hh), c.trace);
  }
}

// Here the control codes make the metrics. The plain cell is 58 by 100; 17 doubles the width to
// 116 and its half to 58, 20 cuts the line to 75 while strokes across stay at 50, and 22 also
// narrows the cell, to 24 with a half of 12.
TEST(DrawGlyph, FollowsTheCellThatTheControlCodesMake) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> codes;
    std::uint8_t byte;
    const char* trace;
  };
  const Case cases[] = {
      {"plain", {}, 196, "line 0 50 58 50 pen=black,4\n"},
      {"double width", {17}, 196, "line 0 50 116 50 pen=black,4\n"},
      {"double width", {17}, 179, "line 58 0 58 100 pen=black,4\n"},
      {"short lines", {20}, 179, "line 29 0 29 75 pen=black,4\n"},
      {"short lines", {20}, 196, "line 0 50 58 50 pen=black,4\n"},
      {"narrow short lines",
       {22},
       218,
       "line 12 75 12 50 pen=black,4\nline 12 50 24 50 pen=black,4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", byte " + std::to_string(c.byte));
    // A new rig for each case keeps the width and line height set by one case's codes out of the
    // next.
    Rig rig;
    for (const std::uint8_t code : c.codes)
      rig.renderer().ApplyControlCode(code);
    // Drops whatever the codes left in the trace, so that the comparison sees the glyph alone.
    rig.Take();
    rig.renderer().DrawGlyph(c.byte);
    EXPECT_EQ(rig.Take(), c.trace);
  }
}

// The expected trace is what the single-line counterpart draws in the same cell, so a change to a
// single shape needs no new numbers here.
TEST(DrawGlyph, DrawsDoubleLinesLikeSingleOnes) {
  struct Case {
    std::uint8_t double_line, single_line;
  };
  const Case cases[] = {
      {186, 179}, {205, 196}, {185, 180}, {204, 195}, {202, 193}, {203, 194},
      {206, 197}, {188, 217}, {187, 191}, {200, 192}, {201, 218},
  };
  Rig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.double_line);
    const std::string single = rig.Draw(c.single_line, 58, 100, 29, 50);
    // Without this check a pair of bytes that both drew nothing would compare equal and pass.
    EXPECT_FALSE(single.empty());
    EXPECT_EQ(rig.Draw(c.double_line, 58, 100, 29, 50), single);
  }
}

TEST(DrawGlyph, DrawsAtTheCursor) {
  Rig rig;
  PrintState& s = rig.state();
  // A cursor away from the origin shows that it is added to both coordinates: 1000 + 29 is the
  // middle of the cell, 1000 + 58 its right edge and 2000 + 100 its foot. Both glyphs land in the
  // same cell, as nothing moves the cursor between them.
  s.CursorX = 1000;
  s.CursorY = 2000;
  rig.renderer().DrawGlyph(218);
  rig.renderer().DrawGlyph(254);
  EXPECT_EQ(rig.Take(),
            "line 1029 2100 1029 2050 pen=black,4\n"
            "line 1029 2050 1058 2050 pen=black,4\n"
            "rect 1014 2025 1044 2075 brush=solid,black pen=black,4\n");
  EXPECT_EQ(s.CursorX, 1000);  // the cursor is the walk's business
}

TEST(DrawGlyph, HalvesAnOddCellWidthDownward) {
  // 300 dpi with the default scale of 97: a cell of 29.1, so 29 pixels, half of it 14.
  Rig rig({}, {.dpi = 300, .width = 2480, .height = 3508});
  EXPECT_EQ(rig.state().CellWidth, 29);
  EXPECT_EQ(rig.state().HalfCellWidth, 14);
  rig.renderer().DrawGlyph(179);
  // The pen is 2 pixels wide here, not 4, because the pen unit goes with the resolution.
  EXPECT_EQ(rig.Take(), "line 14 0 14 50 pen=black,2\n");
}

TEST(DrawGlyph, DrawsWithThePenWidthInForce) {
  // A pen unit is 4 pixels at 600 dpi, so three units make 12. Both the stroke and the outline of
  // the solid block have to take this width.
  settings::JobSettings heavy;
  heavy.HeavyPrint = true;
  Rig rig(heavy);
  rig.renderer().ApplyControlCode(2);  // bold on: three pen units with heavy print
  rig.Take();
  rig.renderer().DrawGlyph(196);
  // The test steps one cell of 58 pixels on by hand, which PrintLine would otherwise do.
  rig.state().CursorX = 58;
  rig.renderer().DrawGlyph(219);
  EXPECT_EQ(rig.Take(),
            "line 0 50 58 50 pen=black,12\n"
            "rect 58 0 116 100 brush=solid,black pen=black,12\n");
}

TEST(DrawGlyph, PrintsNothingForADrawnByteAndTakesItsCell) {
  // Under underline a blank is printed to carry the line on, a drawn byte is not.
  Rig rig;
  rig.renderer().ApplyControlCode(19);
  rig.Take();
  // Cells of 58 put the five bytes at 0, 58, 116, 174 and 232. The stroke of 179 stands half a
  // cell further in, at 174 + 29 = 203.
  const std::vector<std::uint8_t> line = {'A', 196, ' ', 179, 'B'};
  rig.state().CursorX = 0;
  rig.renderer().PrintLine(line);
  EXPECT_EQ(rig.Take(),
            "text 0 0 65 font=-100,-58,400,0,1\n"
            "line 58 50 116 50 pen=black,4\n"
            "text 116 0 32 font=-100,-58,400,0,1\n"
            "line 203 0 203 100 pen=black,4\n"
            "text 232 0 66 font=-100,-58,400,0,1\n");
  EXPECT_EQ(rig.state().CursorX, 5 * 58);
}

// A canvas that records the calls that set up and draw rectangles, in order.
class RecordingCanvas final : public platform::Canvas {
 public:
  // Each call adds one piece ending in a semicolon. Font and pen width calls leave no mark, so the
  // expected strings need not mention them; widths are checked by the traces above.
  std::string calls;

  void SetPointFont(std::string_view, int) override {}
  void SetFont(const platform::LogFont&) override {}
  void ReleaseFont() override {}
  // These fixed answers agree with the 600 dpi printer of the other tests, whose unscaled cell is
  // 60 pixels wide. Coordinates are not recorded, so they do not show in the expected strings.
  int FontPixelsPerInch() const override { return 600; }
  int TextWidth(std::string_view text) const override { return 60 * static_cast<int>(text.size()); }
  void TextOut(std::int32_t, std::int32_t, std::uint8_t) override { calls += "text;"; }
  void MoveTo(std::int32_t, std::int32_t) override { calls += "move;"; }
  void LineTo(std::int32_t, std::int32_t) override { calls += "line;"; }
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
    calls += "rect;";
  }
  void SetPenColour(platform::Colour colour) override {
    calls += std::string("pen ") + Name(colour) + ";";
  }
  void SetPenWidth(std::int32_t) override {}
  void SetBrushColour(platform::Colour colour) override {
    calls += std::string("brush colour ") + Name(colour) + ";";
  }
  void SetBrushStyle(platform::BrushStyle style) override {
    // The style is written as the number of its enumerator, so reordering BrushStyle would change
    // the expected strings.
    calls += "brush style " + std::to_string(static_cast<int>(style)) + ";";
  }

 private:
  static const char* Name(platform::Colour colour) {
    // Every colour other than black reads as none.
    return colour == platform::Colour::kBlack ? "black" : "none";
  }
};

class RecordingPrinter final : public platform::Printer {
 public:
  RecordingCanvas canvas;

  void BeginDoc() override {}
  void EndDoc() override {}
  void NewPage() override {}
  // Reports a document in progress from the start, as the test never calls BeginDoc.
  bool Printing() const override { return true; }
  void SetOrientation(platform::Orientation) override {}
  std::int32_t PageHeight() const override { return 7016; }
  platform::Canvas& GetCanvas() override { return canvas; }
};

// The order is the point here: brush and pen must be set before the rectangle, and afterwards the
// pen goes back to black and the brush to clear, which a trace of the finished shape cannot show.
// The shades switch the pen off and so get no outline, while the solid blocks keep a black one.
TEST(DrawGlyph, SetsPenAndBrushAroundEachRectangleAndRestoresThem) {
  struct Case {
    std::uint8_t byte;
    const char* calls;
  };
  // Brush styles by number: 0 solid, 1 clear, 5 backward diagonal, 6 cross, 7 diagonal cross.
  const Case cases[] = {
      {176, "brush colour black;brush style 5;pen none;rect;pen black;brush style 1;"},
      {177, "brush colour black;brush style 6;pen none;rect;pen black;brush style 1;"},
      {178, "brush colour black;brush style 7;pen none;rect;pen black;brush style 1;"},
      {219, "brush colour black;brush style 0;pen black;rect;pen black;brush style 1;"},
      {220, "brush colour black;brush style 0;pen black;rect;pen black;brush style 1;"},
      {223, "brush colour black;brush style 0;pen black;rect;pen black;brush style 1;"},
      {254, "brush colour black;brush style 0;pen black;rect;pen black;brush style 1;"},
      // Lines leave pen and brush alone. The up-and-left corner is two separate lines, the
      // other corners one joined line.
      {179, "move;line;"},
      {180, "move;line;move;line;"},
      {217, "move;line;move;line;"},
      {191, "move;line;line;"},
      {192, "move;line;line;"},
      {218, "move;line;line;"},
  };
  settings::JobSettings settings;
  RecordingPrinter printer;
  RenderState state;
  Renderer renderer(settings, state, printer, [] { return false; });
  // SetupPageMetrics comes first because it resets the width factors and flags from which
  // RebuildFont then makes the cell and the font.
  renderer.SetupPageMetrics();
  renderer.RebuildFont();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    // Drops the calls of the setup and of the case before.
    printer.canvas.calls.clear();
    renderer.DrawGlyph(c.byte);
    EXPECT_EQ(printer.canvas.calls, c.calls);
  }
}

}  // namespace
}  // namespace lentar::render
