/*
 * Checks the page geometry and the font template that the renderer derives from the job settings
 * and the printer's resolution. Each test begins a copy through the rig, then either reads the
 * metrics as they were set up or changes flags and width factors and calls RebuildFont to have
 * them applied. SetupPageMetrics puts these attributes back to plain, so changes to them have to
 * come after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/renderer.h"
#include "settings/settings.h"
#include "tests/support/renderer_rig.h"

namespace lentar::render {
namespace {

// A document begun on a trace printer of `dpi`, with the metrics and the first font of a
// copy made from `settings`.
class Copy : public testing::RendererRig {
 public:
  explicit Copy(const settings::JobSettings& settings, int dpi = 600, std::int32_t page_offset = 0)
      : RendererRig(settings, {.dpi = dpi, .width = 5000, .height = 7000}, page_offset) {}

  // The trace of a line drawn with the canvas's pen and a rectangle with its brush.
  std::string PenAndBrush() {
    // The places of these shapes do not matter; they are drawn because the trace tells the pen and
    // brush only along with a shape.
    canvas().MoveTo(0, 0);
    canvas().LineTo(1, 1);
    canvas().Rectangle(0, 0, 1, 1);
    return Take();
  }
};

TEST(PageLayout, DerivesTheGridFromTheResolution) {
  struct Case {
    int dpi;
    std::int32_t base_cell_width, base_line_height, half_line_height, pen_unit;
  };
  // A line is a sixth of an inch: 600 / 6 = 100, while 387 / 6 = 64.5 becomes 64. The pen unit is
  // a fifteenth of the base cell width without its fraction, but at least 1: 60 gives 4, 40 gives
  // 2 and 10 gives 1.
  const Case cases[] = {
      {600, 60, 100, 50, 4}, {300, 30, 50, 25, 2}, {203, 20, 34, 17, 1},  // 33.83
      {387, 38, 64, 32, 2},  // 64.5 goes to the even neighbour
      {393, 40, 66, 33, 2},  // 65.5
      {100, 10, 17, 8, 1},   // a base cell narrower than 15 pixels still has a pen unit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dpi << " dpi");
    Copy copy({}, c.dpi);
    const PrintState& s = copy.state();
    EXPECT_EQ(s.BaseCellWidth, c.base_cell_width);
    EXPECT_EQ(s.PixelsPerInch, c.dpi);
    EXPECT_EQ(s.BaseLineHeight, c.base_line_height);
    EXPECT_EQ(s.LineHeight, c.base_line_height);
    EXPECT_EQ(s.HalfLineHeight, c.half_line_height);
    EXPECT_EQ(s.PenUnit, c.pen_unit);
    const std::string pen = std::to_string(c.pen_unit);
    EXPECT_EQ(copy.PenAndBrush(), "line 0 0 1 1 pen=black," + pen +
                                      "\nrect 0 0 1 1 brush=clear,black pen=black," + pen + "\n");
    // Heavy print doubles the pen even without bold, to 8 pixels at 600 dpi.
    Copy heavy({.HeavyPrint = true}, c.dpi);
    EXPECT_EQ(heavy.PenAndBrush(), "line 0 0 1 1 pen=black," + std::to_string(2 * c.pen_unit) +
                                       "\nrect 0 0 1 1 brush=clear,black pen=black," +
                                       std::to_string(2 * c.pen_unit) + "\n");
  }
}

TEST(PageLayout, PlacesTheMargins) {
  struct Case {
    int dpi;
    float top_margin;
    float left_margin;
    std::int32_t page_offset;
    std::int32_t top_margin_y, left_margin_x;
  };
  // A left margin of 1 is a centimetre, 600 / 2.54 = 236 pixels. The page offset adds columns of
  // the unrounded cell width: 5 times 58.2 is 291, where 58 would give 290. Both add up, so 1.5
  // and 10 columns at 300 dpi make 177 + 291 = 468.
  const Case cases[] = {
      {600, 0, 0, 0, 0, 0},      {600, 1, 0, 0, 220, 0},
      {600, 0.42f, 0, 0, 92, 0}, {300, 0.42f, 0, 0, 46, 0},
      {600, 0, 0, 5, 0, 291},    {600, 0, 1, 0, 0, 236},
      {600, 0, 2.5f, 0, 0, 591}, {300, 0, 1.5f, 10, 0, 468},
      {600, 0, 0, -5, 0, -291},  // the first five columns lie left of the printable area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, top " << c.top_margin << ", left "
                                      << c.left_margin << ", offset " << c.page_offset);
    Copy copy({.TopMargin = c.top_margin, .LeftMargin = c.left_margin}, c.dpi, c.page_offset);
    EXPECT_EQ(copy.state().TopMarginY, c.top_margin_y);
    EXPECT_EQ(copy.state().CursorY, c.top_margin_y);
    EXPECT_EQ(copy.state().LeftMarginX, c.left_margin_x);
  }
}

TEST(PageLayout, ScalesTheCellByTheWidthFactors) {
  struct Case {
    int dpi;
    float scale_percent;
    float factor1, factor5, factor17, factor22;
    std::int32_t cell_width, half_cell_width;
  };
  // The scale and the factors are multiplied together and rounded once: 60 * 0.97 * 0.833 * 0.588
  // = 28.51 gives 29, whereas rounding to 48 after the first factor would lead to 28. An odd width
  // loses the half pixel in its half, so 49 gives 24.
  const Case cases[] = {
      {600, 97, 1, 1, 1, 1, 58, 29},
      {600, 97, 0.833f, 1, 1, 1, 48, 24},
      {600, 97, 1, 0.588f, 1, 1, 34, 17},
      {600, 97, 1, 1, 2, 1, 116, 58},
      {600, 97, 1, 1, 1, 0.42f, 24, 12},
      {600, 97, 0.833f, 0.588f, 1, 1, 29, 14},
      {600, 97, 1, 1, 2, 0.42f, 49, 24},
      {600, 97, 0.833f, 0.588f, 2, 0.42f, 24, 12},
      {600, 100, 1, 1, 1, 1, 60, 30},
      {300, 95, 1, 1, 1, 1, 28, 14},  // 28.5 goes to the even neighbour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.dpi << " dpi, scale " << c.scale_percent << ", factors " << c.factor1 << " "
                 << c.factor5 << " " << c.factor17 << " " << c.factor22);
    Copy copy({.ScalePercent = c.scale_percent}, c.dpi);
    PrintState& s = copy.state();
    // Writing the factors changes no metric by itself; the cell width, its half and the font width
    // follow when RebuildFont runs.
    s.WidthFactor1 = c.factor1;
    s.WidthFactor5 = c.factor5;
    s.WidthFactor17 = c.factor17;
    s.WidthFactor22 = c.factor22;
    copy.renderer().RebuildFont();
    EXPECT_EQ(s.CellWidth, c.cell_width);
    EXPECT_EQ(s.HalfCellWidth, c.half_cell_width);
    EXPECT_EQ(copy.font_template().lfWidth, -c.cell_width);
  }
}

TEST(PageLayout, MakesEveryFontFromTheTemplate) {
  Copy copy({});
  // Fields not set here keep the initial values of LogFont, so the comparison also catches a stray
  // value in one of them. The face name is copied without a terminator and relies on the zero
  // bytes behind it.
  platform::LogFont expected;
  expected.lfHeight = -100;
  expected.lfWidth = -58;
  expected.lfWeight = 400;
  expected.lfCharSet = 238;
  expected.lfOutPrecision = 4;
  expected.lfQuality = 2;
  expected.lfPitchAndFamily = 49;
  std::memcpy(expected.lfFaceName.data(), "Courier New", 11);  // and 21 zero bytes
  EXPECT_EQ(copy.font_template(), expected);

  // Italic and underline follow their flags; the fields of the template stay.
  copy.state().ItalicFlag = true;
  copy.state().UnderlineFlag = true;
  copy.renderer().RebuildFont();
  expected.lfItalic = 1;
  expected.lfUnderline = 1;
  EXPECT_EQ(copy.font_template(), expected);
}

TEST(PageLayout, InitFontTemplateOverwritesEveryFieldItOwns) {
  Copy copy({});
  platform::LogFont& font = copy.font_template();
  // This has to be a copy, since font refers to the live template that is spoiled next.
  const platform::LogFont made = font;
  // The values 7 and x differ from what the template holds, such as character set 238 or quality
  // 2, so a field that InitFontTemplate skipped would show. Width, weight, italic and underline
  // are left alone, as RebuildFont writes those.
  font.lfEscapement = font.lfOrientation = 7;
  font.lfStrikeOut = font.lfCharSet = font.lfOutPrecision = font.lfQuality = 7;
  font.lfPitchAndFamily = 7;
  font.lfFaceName.fill('x');
  copy.renderer().InitFontTemplate();
  EXPECT_EQ(font, made);
}

TEST(PageLayout, WeighsTheFontByTheBoldFlagsAndHeavyPrint) {
  struct Case {
    bool bold2, bold4, heavy;
    std::int32_t weight;
  };
  // Bold and heavy print each raise the weight from 400 to 700, and together they reach 900. The
  // two bold flags count as one: both set without heavy print still give 700.
  const Case cases[] = {
      {false, false, false, 400}, {false, false, true, 700}, {true, false, false, 700},
      {false, true, false, 700},  {true, true, false, 700},  {true, false, true, 900},
      {false, true, true, 900},   {true, true, true, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bold " << c.bold2 << c.bold4 << " heavy " << c.heavy);
    Copy copy({.HeavyPrint = c.heavy});
    copy.state().BoldFlag2 = c.bold2;
    copy.state().BoldFlag4 = c.bold4;
    copy.renderer().RebuildFont();
    EXPECT_EQ(copy.font_template().lfWeight, c.weight);
  }
}

TEST(PageLayout, EveryCopyStartsWithPlainAttributes) {
  Copy copy({});
  PrintState& s = copy.state();
  // The attributes are moved off their starting values first, so that one which SetupPageMetrics
  // failed to reset would show below. The line height of 75 has to return to 100, and the cursor
  // to the top margin, which is 0 with the default settings.
  s.BoldFlag2 = s.BoldFlag4 = s.UnderlineFlag = s.LandscapeFlag = s.ShortLineFlag = s.ItalicFlag =
      true;
  s.WidthFactor1 = 0.833f;
  s.WidthFactor5 = 0.588f;
  s.WidthFactor17 = 2;
  s.WidthFactor22 = 0.42f;
  s.LineHeight = 75;
  s.CursorY = 1234;
  copy.renderer().SetupPageMetrics();
  EXPECT_FALSE(s.BoldFlag2 || s.BoldFlag4 || s.UnderlineFlag || s.LandscapeFlag ||
               s.ShortLineFlag || s.ItalicFlag);
  EXPECT_EQ(s.WidthFactor1, 1.0f);
  EXPECT_EQ(s.WidthFactor5, 1.0f);
  EXPECT_EQ(s.WidthFactor17, 1.0f);
  EXPECT_EQ(s.WidthFactor22, 1.0f);
  EXPECT_EQ(s.LineHeight, 100);
  EXPECT_EQ(s.CursorY, 0);
}

}  // namespace
}  // namespace lentar::render
