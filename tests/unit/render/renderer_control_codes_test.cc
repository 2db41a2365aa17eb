#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "render/renderer.h"
#include "tests/support/trace_capture.h"

namespace lentar::render {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The field of `trace` that begins with `key`, up to the end of its line.
std::string Field(const std::string& trace, std::string_view key) {
  const auto from = trace.find(key);
  if (from == std::string::npos)
    return "?";
  return trace.substr(from, trace.find('\n', from) - from);
}

struct Rendered {
  std::string trace;  // what the line itself put on paper, after the document's begin line
  std::string state;  // the print state after the line, with the canvas's font and pen
};

// Starts a document as the job driver does, prints `line` at the top margin and then a
// character and a drawn line, which show the font and the pen that the canvas then holds.
Rendered Render(std::string_view line, int dpi = 600, bool heavy = false) {
  testing::TraceCapture capture({.dpi = dpi, .width = 4961, .height = 7016});
  settings::JobSettings settings;
  settings.HeavyPrint = heavy;
  RenderState render_state;
  Renderer renderer(settings, render_state, capture.printer(), [] { return false; });
  renderer.BeginCopyDocument();
  capture.Take();

  Rendered result;
  render_state.PrintState.CursorX = render_state.PrintState.LeftMarginX;
  renderer.PrintLine(Bytes(line));
  result.trace = capture.Take();

  const PrintState s = render_state.PrintState;
  renderer.PrintLine(Bytes("X\xC4"));
  const std::string probe = capture.Take();
  std::string& state = result.state;
  state = "cell=" + std::to_string(s.CellWidth) + " line=" + std::to_string(s.LineHeight) + " " +
          Field(probe, "font=") + " " + Field(probe, "pen=");
  for (const auto& [set, name] : {std::pair{s.BoldFlag2, "bold2"},
                                  {s.BoldFlag4, "bold4"},
                                  {s.UnderlineFlag, "underline"},
                                  {s.ItalicFlag, "italic"},
                                  {s.ShortLineFlag, "short"},
                                  {s.LandscapeFlag, "landscape"}}) {
    if (set)
      state += std::string(" ") + name;
  }
  return result;
}

constexpr char kPlain[] = "cell=58 line=100 font=-100,-58,400,0,0 pen=black,4";

TEST(ControlCodes, ChangeTheStateAndRebuildTheFont) {
  struct Case {
    std::string_view line;
    const char* expected;
    int dpi = 600;
    bool heavy = false;
  };
  const Case cases[] = {
      {"", kPlain},
      // Width factors: each code switches its factor between 1.0 and its value.
      {"\x01", "cell=48 line=100 font=-100,-48,400,0,0 pen=black,4"},
      {"\x01\x01", kPlain},
      {"\x05", "cell=34 line=100 font=-100,-34,400,0,0 pen=black,4"},
      {"\x05\x05", kPlain},
      {"\x11", "cell=116 line=100 font=-100,-116,400,0,0 pen=black,4"},
      {"\x11\x11", kPlain},
      {"\x01\x05", "cell=29 line=100 font=-100,-29,400,0,0 pen=black,4"},
      {"\x01\x05\x05", "cell=48 line=100 font=-100,-48,400,0,0 pen=black,4"},
      // Code 22 narrows the cell and shortens the line at once.
      {"\x16", "cell=24 line=75 font=-75,-24,400,0,0 pen=black,4"},
      {"\x16\x16", kPlain},
      {"\x11\x16", "cell=49 line=75 font=-75,-49,400,0,0 pen=black,4"},
      {"\x01\x05\x11\x16", "cell=24 line=75 font=-75,-24,400,0,0 pen=black,4"},
      // The short height: three quarters of the base line height, halves to even.
      {"\x14", "cell=58 line=75 font=-75,-58,400,0,0 pen=black,4 short"},
      {"\x14", "cell=29 line=38 font=-38,-29,400,0,0 pen=black,2 short", 300},
      {"\x14", "cell=17 line=22 font=-22,-17,400,0,0 pen=black,1 short", 180},
      {"\x14\x14", kPlain},
      // Codes 20 and 22 each set the height from their own state alone.
      {"\x14\x16", "cell=24 line=75 font=-75,-24,400,0,0 pen=black,4 short"},
      {"\x14\x16\x16", "cell=58 line=100 font=-100,-58,400,0,0 pen=black,4 short"},
      {"\x14\x16\x16\x14", kPlain},
      {"\x16\x14\x14", "cell=24 line=100 font=-100,-24,400,0,0 pen=black,4"},
      // Bold: the font follows both flags, the pen only the flag of the code just applied.
      {"\x02", "cell=58 line=100 font=-100,-58,700,0,0 pen=black,8 bold2"},
      {"\x02\x02", kPlain},
      {"\x04", "cell=58 line=100 font=-100,-58,700,0,0 pen=black,8 bold4"},
      {"\x02\x04", "cell=58 line=100 font=-100,-58,700,0,0 pen=black,8 bold2 bold4"},
      {"\x02\x04\x04", "cell=58 line=100 font=-100,-58,700,0,0 pen=black,4 bold2"},
      {"\x04\x02\x02", "cell=58 line=100 font=-100,-58,700,0,0 pen=black,4 bold4"},
      {"", "cell=58 line=100 font=-100,-58,700,0,0 pen=black,8", 600, true},
      {"\x02", "cell=58 line=100 font=-100,-58,900,0,0 pen=black,12 bold2", 600, true},
      {"\x02\x02", "cell=58 line=100 font=-100,-58,700,0,0 pen=black,8", 600, true},
      {"\x02\x04\x04", "cell=58 line=100 font=-100,-58,900,0,0 pen=black,8 bold2", 600, true},
      {"\x13", "cell=58 line=100 font=-100,-58,400,0,1 pen=black,4 underline"},
      {"\x13\x13", kPlain},
      {"\x17", "cell=58 line=100 font=-100,-58,400,1,0 pen=black,4 italic"},
      {"\x17\x17", kPlain},
      {"\x02\x13\x17", "cell=58 line=100 font=-100,-58,700,1,1 pen=black,8 bold2 underline italic"},
      // A new page and a new document keep the attributes, the font and the pen.
      {"\x02\x11\x0c", "cell=116 line=100 font=-100,-116,700,0,0 pen=black,8 bold2"},
      {"\x18", "cell=58 line=100 font=-100,-58,400,0,0 pen=black,4 landscape"},
      {"\x18\x18", kPlain},
      {"\x02\x14\x18", "cell=58 line=75 font=-75,-58,700,0,0 pen=black,8 bold2 short landscape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.line)) + " at " + std::to_string(c.dpi) +
                 " dpi" + (c.heavy ? " with HeavyPrint" : ""));
    EXPECT_EQ(Render(c.line, c.dpi, c.heavy).state, c.expected);
  }
}

TEST(ControlCodes, BytesWithoutAMeaningDoNothingAndTakeNoCell) {
  const Rendered plain = Render("AB");
  constexpr std::uint8_t kCodes[] = {0,  3,  6,  7,  8,  9,  10, 11, 13, 14, 15,
                                     16, 18, 21, 25, 26, 27, 28, 29, 30, 31};
  for (const std::uint8_t code : kCodes) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::string line = {'A', static_cast<char>(code), 'B'};
    const Rendered rendered = Render(line);
    EXPECT_EQ(rendered.trace, plain.trace);
    EXPECT_EQ(rendered.state, kPlain);
  }
}

TEST(ControlCodes, ChangeTheCellsAfterThemOnly) {
  struct Case {
    std::string_view line;
    const char* expected;
  };
  const Case cases[] = {
      {"A\tB",
       "text 0 0 65 font=-100,-58,400,0,0\n"
       "text 58 0 66 font=-100,-58,400,0,0\n"},
      // The bytes after an escape are ordinary text.
      {"\x1b(B",
       "text 0 0 40 font=-100,-58,400,0,0\n"
       "text 58 0 66 font=-100,-58,400,0,0\n"},
      {"A\x01"
       "B\x01"
       "C",
       "text 0 0 65 font=-100,-58,400,0,0\n"
       "text 58 0 66 font=-100,-48,400,0,0\n"
       "text 106 0 67 font=-100,-58,400,0,0\n"},
      {"A\x11 B",
       "text 0 0 65 font=-100,-58,400,0,0\n"
       "text 174 0 66 font=-100,-116,400,0,0\n"},
      // Under underline the blank is printed, so that the line runs on under it.
      {"\x13 A\x13 B",
       "text 0 0 32 font=-100,-58,400,0,1\n"
       "text 58 0 65 font=-100,-58,400,0,1\n"
       "text 174 0 66 font=-100,-58,400,0,0\n"},
      {"A\x14\x02"
       "B",
       "text 0 0 65 font=-100,-58,400,0,0\n"
       "text 58 0 66 font=-75,-58,700,0,0\n"},
      // A form feed puts the rest of the line at the margins of the new page.
      {"AB\x0c"
       "C",
       "text 0 0 65 font=-100,-58,400,0,0\n"
       "text 58 0 66 font=-100,-58,400,0,0\n"
       "page\n"
       "text 0 0 67 font=-100,-58,400,0,0\n"},
      // A document switch keeps the cursor, the font and the pen.
      {"A\x02\x18\xC4",
       "text 0 0 65 font=-100,-58,400,0,0\n"
       "end\n"
       "begin landscape 7016x4961 dpi=600\n"
       "line 58 50 116 50 pen=black,8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.line)));
    EXPECT_EQ(Render(c.line).trace, c.expected);
  }
}

}  // namespace
}  // namespace lentar::render
