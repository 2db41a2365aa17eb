/*
 * Derives the page metrics from the measured report font, builds the print font from them, and
 * begins documents and pages. A copy needs its steps in order: the metrics reset print_state_, the
 * template fixes the constant font fields, and RebuildFont fills in the rest from both. Control
 * codes that alter width, height or style call RebuildFont again.
 */
#include <cstring>

#include "render/pixel_math.h"
#include "render/renderer.h"

namespace lentar::render {
namespace {

constexpr int kMeasuringPoints = 12;

// Heavy print already gives plain text 700, so bold goes up to 900 to stay distinct.
std::int32_t FontWeight(bool bold, bool heavy) {
  if (bold)
    return heavy ? 900 : 700;
  return heavy ? 700 : 400;
}

}  // namespace

void Renderer::BeginCopyDocument() {
  printer_.BeginDoc();
  SetupPageMetrics();
  InitFontTemplate();
  RebuildFont();
}

void Renderer::SetupPageMetrics() {
  auto& s = print_state_;
  canvas_.SetPointFont(platform::kReportFace, kMeasuringPoints);
  s.BaseCellWidth = canvas_.TextWidth("MMMMMMMMMM") / 10;
  s.PixelsPerInch = canvas_.FontPixelsPerInch();
  // Six lines to the inch: 600 pixels per inch give a height of 100.
  s.BaseLineHeight = RoundPixels(static_cast<Real>(s.PixelsPerInch) / 6);
  s.LineHeight = s.BaseLineHeight;
  s.HalfLineHeight = s.LineHeight / 2;
  s.TopMarginY = RoundPixels((2.2L * settings_.TopMargin) * s.BaseLineHeight);
  s.PenUnit = s.BaseCellWidth / 15;
  if (s.PenUnit < 1)
    s.PenUnit = 1;
  s.WidthFactor1 = s.WidthFactor5 = s.WidthFactor17 = s.WidthFactor22 = 1.0f;
  s.BoldFlag2 = s.BoldFlag4 = s.UnderlineFlag = s.LandscapeFlag = s.ShortLineFlag = s.ItalicFlag =
      false;
  canvas_.SetPenColour(platform::Colour::kBlack);
  canvas_.SetBrushStyle(platform::BrushStyle::kClear);
  // Same width as ApplyPenWidthRule gives with its flag off.
  canvas_.SetPenWidth(settings_.HeavyPrint ? 2 * s.PenUnit : s.PenUnit);
  // PageOffset counts scaled cells, LeftMargin unscaled ones: at 100 per cent, a cell of 50,
  // offset 2 and margin 1 give 100 + 197 = 297.
  s.LeftMarginX = RoundPixels(
      ((static_cast<Real>(settings_.ScalePercent) / 100) * s.BaseCellWidth) * s.PageOffset +
      (s.BaseCellWidth * 3.94L) * settings_.LeftMargin);
  s.CursorY = s.TopMarginY;
}

void Renderer::InitFontTemplate() {
  platform::LogFont& f = font_template_;
  f.lfEscapement = 0;
  f.lfOrientation = 0;
  f.lfStrikeOut = 0;
  f.lfCharSet = 238;        // EASTEUROPE_CHARSET: the characters of code page 1250
  f.lfOutPrecision = 4;     // OUT_TT_PRECIS
  f.lfQuality = 2;          // PROOF_QUALITY
  f.lfPitchAndFamily = 49;  // FF_MODERN | FIXED_PITCH
  // The copy below leaves out the terminating zero, which this fill supplies.
  f.lfFaceName.fill(0);
  std::memcpy(f.lfFaceName.data(), platform::kReportFace, sizeof platform::kReportFace - 1);
}

void Renderer::RebuildFont() {
  auto& s = print_state_;
  // Starts from the base width each time, so factors combine without adding up rounding: 50 at 100
  // per cent with 0.833 and 2.0 gives 83.
  s.CellWidth = RoundPixels(
      ((((static_cast<Real>(s.BaseCellWidth) * settings_.ScalePercent) * s.WidthFactor1) *
        s.WidthFactor5) *
       s.WidthFactor17) *
      s.WidthFactor22 / 100);
  s.HalfCellWidth = s.CellWidth / 2;
  platform::LogFont& f = font_template_;
  f.lfItalic = s.ItalicFlag ? 1 : 0;
  f.lfUnderline = s.UnderlineFlag ? 1 : 0;
  f.lfHeight = -s.LineHeight;
  f.lfWidth = -s.CellWidth;
  f.lfWeight = FontWeight(s.BoldFlag2 || s.BoldFlag4, settings_.HeavyPrint);
  canvas_.SetFont(f);
}

// True only when this call began the document; metrics, font and cursor are left as they were.
bool Renderer::EnsureDocument() {
  if (printer_.Printing())
    return false;
  printer_.BeginDoc();
  return true;
}

void Renderer::StartNewPage() {
  // A document begun here on demand starts with a fresh page of its own.
  if (!EnsureDocument())
    printer_.NewPage();
  print_state_.CursorX = print_state_.LeftMarginX;
  print_state_.CursorY = print_state_.TopMarginY;
}

}  // namespace lentar::render
