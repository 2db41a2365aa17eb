/*
 * Draws line, shade and block characters as strokes and filled rectangles at the print cursor
 * instead of as font text. DrawGlyph picks a shape by byte and gives its points relative to the
 * cell's upper left corner; the helpers add the cursor and draw. Each of them then clears
 * CurrentByte, which tells PrintLine that the cell is done and no text is to go over it. The
 * cursor stays put, as PrintLine moves it on by one cell.
 */
#include "render/drawn_bytes.h"

#include "render/pixel_math.h"
#include "render/renderer.h"

namespace lentar::render {

using platform::BrushStyle;
using platform::Colour;

void Renderer::DrawGlyph(std::uint8_t byte) {
  // Code 24 can end a document without beginning another, so one may have to be begun before the
  // first stroke.
  EnsureDocument();
  const std::int32_t w = print_state_.CellWidth;
  const std::int32_t hw = print_state_.HalfCellWidth;
  const std::int32_t h = print_state_.LineHeight;
  // The horizontal strokes keep to the full line's middle, also in the short-line modes.
  const std::int32_t hh = print_state_.HalfLineHeight;
  // Double-line characters are drawn like their single-line counterparts.
  switch (byte) {
    case 179:
    case 186:
      return DrawSegment(hw, 0, hw, h);
    case 196:
    case 205:
      return DrawSegment(0, hh, w, hh);
    case 180:
    case 185:
      return DrawTwoSegments(0, hh, hw, hh, hw, 0, hw, h);
    case 195:
    case 204:
      return DrawTwoSegments(hw, 0, hw, h, hw, hh, w, hh);
    case 193:
    case 202:
      return DrawTwoSegments(0, hh, w, hh, hw, 0, hw, hh);
    case 194:
    case 203:
      // With a base line height of 100 shortened to 75, hh is still 50, so the arm down is 25
      // long.
      return DrawTwoSegments(0, hh, w, hh, hw, hh, hw, h);
    case 197:
    case 206:
      return DrawTwoSegments(0, hh, w, hh, hw, 0, hw, h);
    case 217:
    case 188:
      return DrawTwoSegments(0, hh, hw, hh, hw, 0, hw, hh);
    case 191:
    case 187:
      return DrawPolyline(0, hh, hw, hh, hw, h);
    case 192:
    case 200:
      return DrawPolyline(hw, 0, hw, hh, w, hh);
    case 218:
    case 201:
      return DrawPolyline(hw, h, hw, hh, w, hh);
    case 176:
      // The shades pass kNone for the pen, which keeps a black outline from framing the hatching
      // of each cell.
      return FillCell(0, 0, w, h, BrushStyle::kBDiagonal, Colour::kNone);
    case 177:
      return FillCell(0, 0, w, h, BrushStyle::kCross, Colour::kNone);
    case 178:
      return FillCell(0, 0, w, h, BrushStyle::kDiagCross, Colour::kNone);
    case 219:
      return FillCell(0, 0, w, h, BrushStyle::kSolid, Colour::kBlack);
    case 220:
      return FillCell(0, hh, w, h, BrushStyle::kSolid, Colour::kBlack);
    case 223:
      return FillCell(0, 0, w, hh, BrushStyle::kSolid, Colour::kBlack);
    case 254: {
      // The middle half of the cell, each corner rounded with halves to the even neighbour.
      auto quarter = [](std::int32_t n) { return RoundPixels(static_cast<Real>(n) / 4); };
      // Multiplying before the division rounds only once: a width of 10 gives 7.5 and so 8, while
      // three times the rounded quarter, 2, would give 6.
      auto three_quarters = [](std::int32_t n) {
        return RoundPixels(static_cast<Real>(3 * n) / 4);
      };
      return FillCell(quarter(w), quarter(h), three_quarters(w), three_quarters(h),
                      BrushStyle::kSolid, Colour::kBlack);
    }
    // CurrentByte is left as it was, so PrintLine still puts such a byte out as text,
    // untranslated.
    default:
      return;
  }
}

void Renderer::DrawSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int32_t x = print_state_.CursorX;
  const std::int32_t y = print_state_.CursorY;
  canvas_.MoveTo(AddPixels(x, x1), AddPixels(y, y1));
  canvas_.LineTo(AddPixels(x, x2), AddPixels(y, y2));
  print_state_.CurrentByte = 0;
}

void Renderer::DrawTwoSegments(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  DrawSegment(x1, y1, x2, y2);
  DrawSegment(x3, y3, x4, y4);
}

void Renderer::DrawPolyline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            std::int32_t x3, std::int32_t y3) {
  const std::int32_t x = print_state_.CursorX;
  const std::int32_t y = print_state_.CursorY;
  canvas_.MoveTo(AddPixels(x, x1), AddPixels(y, y1));
  canvas_.LineTo(AddPixels(x, x2), AddPixels(y, y2));
  // Goes on from the end of the stroke before, with no MoveTo, so the corner is one continuous
  // path.
  canvas_.LineTo(AddPixels(x, x3), AddPixels(y, y3));
  print_state_.CurrentByte = 0;
}

void Renderer::FillCell(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        BrushStyle style, Colour pen_colour) {
  const std::int32_t x = print_state_.CursorX;
  const std::int32_t y = print_state_.CursorY;
  canvas_.SetBrushColour(Colour::kBlack);
  canvas_.SetBrushStyle(style);
  canvas_.SetPenColour(pen_colour);
  canvas_.Rectangle(AddPixels(x, x1), AddPixels(y, y1), AddPixels(x, x2), AddPixels(y, y2));
  // Restores what SetupPageMetrics set up: a pen left at kNone would spoil the strokes of later
  // glyphs, and a brush left on would fill later shapes.
  canvas_.SetPenColour(Colour::kBlack);
  canvas_.SetBrushStyle(BrushStyle::kClear);
  print_state_.CurrentByte = 0;
}

}  // namespace lentar::render
