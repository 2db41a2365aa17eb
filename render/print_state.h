// The state of the page being printed: grid metrics, margins, cursor, attributes and width
// factors. Lengths are printer pixels.
#pragma once

#include <cstdint>

#include "platform/printer.h"

namespace lentar::render {

struct PrintState {
  std::int32_t PageOffset = 0;      // left margin shift in columns, from the ".po" directive
  std::int32_t BaseCellWidth = 0;   // one character of 12-point Courier New
  std::int32_t BaseLineHeight = 0;  // a line at six lines per inch
  std::int32_t CellWidth = 0;       // the cursor's advance per byte
  std::int32_t LineHeight = 0;      // the printer font's height and the advance after a line
  std::int32_t HalfCellWidth = 0;   // CellWidth div 2
  std::int32_t HalfLineHeight = 0;  // BaseLineHeight div 2, fixed for the document
  std::int32_t CursorX = 0;         // left edge of the next cell
  std::int32_t CursorY = 0;         // top of the current line
  std::int32_t PixelsPerInch = 0;   // the printer's vertical resolution
  std::int32_t PenUnit = 0;         // unit of pen widths, at least 1
  std::int32_t LeftMarginX = 0;     // where every line begins
  std::int32_t TopMarginY = 0;      // top of the first line of every page
  std::uint8_t CurrentByte = 0;     // the byte being handled; 0 prints nothing
  bool BoldFlag2 = false;
  bool BoldFlag4 = false;
  bool UnderlineFlag = false;
  bool LandscapeFlag = false;
  bool ShortLineFlag = false;
  bool ItalicFlag = false;
  float WidthFactor1 = 0;   // 1.0 or 0.833
  float WidthFactor5 = 0;   // 1.0 or 0.588
  float WidthFactor17 = 0;  // 1.0 or 2.0
  float WidthFactor22 = 0;  // 1.0 or 0.42
};

// What the renderer works on, owned by the job: the page being printed and the description
// that every printer font is made from.
struct RenderState {
  render::PrintState PrintState;
  platform::LogFont FontTemplate;
};

}  // namespace lentar::render
