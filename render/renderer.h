// Prints spool lines onto the printer: the page metrics and margins, the printer font, the
// walk over a line's bytes, the control codes and the drawn box, block and shade glyphs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/printer.h"
#include "render/print_state.h"
#include "settings/settings.h"

namespace lentar::render {

class Renderer {
 public:
  // Draws from and keeps its state in `state`, which stays the caller's; the job sets the
  // page offset, the landscape flag and the cursor in it. `at_end_of_file` is the spool
  // file's end-of-file test, which control code 24 consults.
  Renderer(const settings::JobSettings& settings, RenderState& state, platform::Printer& printer,
           std::function<bool()> at_end_of_file)
      : settings_(settings),
        print_state_(state.PrintState),
        font_template_(state.FontTemplate),
        printer_(printer),
        canvas_(printer.GetCanvas()),
        at_end_of_file_(std::move(at_end_of_file)) {}

  // Begins a copy's document and sets it up: SetupPageMetrics, InitFontTemplate and the
  // document's first RebuildFont, in this order.
  void BeginCopyDocument();
  // Computes the document's metrics and margins, puts the cursor at the top margin, clears
  // the attributes and sets up the canvas's measuring font, pen and brush. Called right
  // after a copy's document has begun.
  void SetupPageMetrics();
  // Fills the fields of FontTemplate that are the same for every printer font.
  void InitFontTemplate();
  // Derives CellWidth and HalfCellWidth, completes FontTemplate from the state and makes the
  // font from it the canvas's current font.
  void RebuildFont();
  // Ends the page, starts the next and puts the cursor at LeftMarginX, TopMarginY. With no
  // document open (after a code 24 at the end of the file) it begins one instead, whose
  // first page is the new page.
  void StartNewPage();
  // Prints `line` from the cell at the cursor, leaving CursorX right of its last cell.
  void PrintLine(std::span<const std::uint8_t> line);
  // Applies the control code `code` (0 to 31); codes without a meaning do nothing.
  void ApplyControlCode(std::uint8_t code);
  // Draws the drawn byte `byte` into the cell at the cursor and clears CurrentByte.
  void DrawGlyph(std::uint8_t byte);

 private:
  // After a code 24 at the end of the file no document is open; output that follows begins
  // one in the orientation in force. Returns true when it began one.
  bool EnsureDocument();
  void ToggleWidthFactor(float& factor, float value);
  void ApplyPenWidthRule(bool flag);
  std::int32_t ShortLineHeight() const;
  void SwitchDocument();

  void DrawSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void DrawTwoSegments(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4);
  void DrawPolyline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    std::int32_t x3, std::int32_t y3);
  void FillCell(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                platform::BrushStyle style, platform::Colour pen_colour);

  const settings::JobSettings& settings_;
  render::PrintState& print_state_;
  platform::LogFont& font_template_;
  platform::Printer& printer_;
  platform::Canvas& canvas_;
  std::function<bool()> at_end_of_file_;
};

}  // namespace lentar::render
