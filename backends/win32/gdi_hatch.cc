#include "backends/win32/gdi_hatch.h"

#include <algorithm>
#include <cmath>

namespace lentar::backends::win32 {
namespace {

// A line from (x1, y1) to (x2, y2).
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

// The least phase + k * step (k whole) that is not below `value`.
int FirstAtOrAbove(int value, int step, int phase) {
  return static_cast<int>(std::ceil(static_cast<double>(value - phase) / step)) * step + phase;
}

}  // namespace

void FillHatch(HDC dc, const RECT& area, platform::BrushStyle style, int dpi) {
  const int size = static_cast<int>(std::max(4.0, std::round(32.0 * dpi / 600)));
  double width = size / 8.0;
  if (style == platform::BrushStyle::kCross)
    width = size * 5 / 32.0;
  else if (style == platform::BrushStyle::kDiagCross)
    width = size / 4.0;
  // Halves round down: a wider pen than the tile's would leave slivers of its lines along
  // the edges of the area, which read as outlines.
  const int pen_width = std::max(1, static_cast<int>(std::ceil(width - 0.5)));
  // Lines run past the area by the pen's width, and the clipping cuts them at its edges.
  const int pad = pen_width + 1;
  const int left = area.left - pad;
  const int top = area.top - pad;
  const int right = area.right + pad;
  const int bottom = area.bottom + pad;

  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  const HPEN pen = ::CreatePen(PS_SOLID, pen_width, RGB(0, 0, 0));
  ::SelectObject(dc, pen);
  if (style == platform::BrushStyle::kCross) {
    const int half = size / 2;
    for (int y = FirstAtOrAbove(top, size, half); y <= bottom; y += size)
      Line(dc, left, y, right, y);
    for (int x = FirstAtOrAbove(left, size, half); x <= right; x += size)
      Line(dc, x, top, x, bottom);
  }
  // Rising to the right: x + y is a multiple of the tile.
  if (style == platform::BrushStyle::kBDiagonal || style == platform::BrushStyle::kDiagCross) {
    for (int c = FirstAtOrAbove(left + top, size, 0); c <= right + bottom; c += size)
      Line(dc, c - top, top, c - bottom, bottom);
  }
  // Falling to the right: x - y is a multiple of the tile.
  if (style == platform::BrushStyle::kDiagCross) {
    for (int c = FirstAtOrAbove(left - bottom, size, 0); c <= right - top; c += size)
      Line(dc, c + top, top, c + bottom, bottom);
  }
  ::RestoreDC(dc, saved);
  ::DeleteObject(pen);
}

}  // namespace lentar::backends::win32
