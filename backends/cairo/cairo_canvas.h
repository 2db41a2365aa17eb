// The canvas of the cairo back ends: draws the agent's text, lines and rectangles on a
// cairo context whose user units are printer pixels.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "backends/cairo/cairo_fonts.h"
#include "backends/common/page_shapes.h"
#include "backends/common/sheet_canvas.h"
#include "platform/printer.h"

namespace lentar::backends::cairo {

// What is drawn on a page is gathered until the page ends and then handed to cairo in few
// large operations, since cairo's cost grows with the number of operations on a page:
// consecutive characters of one font become one glyph run, whatever their lines (cairo
// moves from line to line within a run); the line pieces of one pen that touch on one
// horizontal or vertical become one stroke; rectangles of one brush become one fill. The
// ink is black throughout, so the order of drawing does not show.
class CairoCanvas final : public common::SheetCanvas<CairoFonts> {
 public:
  explicit CairoCanvas(int dpi);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  // Draws on `cr` until EndPage; the context stays the caller's.
  void BeginPage(cairo_t* cr);
  // Draws what the page still holds and lets go of the context.
  void EndPage();
  // Forgets what the page still holds and lets go of the context: the page is given up.
  void DiscardPage();

  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;

 private:
  void RequirePage() const override;
  void FillGap(std::int32_t x, double baseline);
  void FlushText();
  void DrawSegments();
  void DrawFills();
  cairo_pattern_t* Hatch(platform::BrushStyle style);

  cairo_t* cr_ = nullptr;

  // The glyph run being gathered.
  const CairoFont* run_font_ = nullptr;
  std::vector<cairo_glyph_t> glyphs_;

  std::array<cairo_pattern_t*, 8> hatches_{};
};

}  // namespace lentar::backends::cairo
