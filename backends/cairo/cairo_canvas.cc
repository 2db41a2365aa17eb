#include "backends/cairo/cairo_canvas.h"

#include <algorithm>
#include <cmath>

#include "backends/common/blank_cells.h"
#include "backends/common/hatch_tile.h"
#include "platform/document_state.h"

namespace lentar::backends::cairo {
namespace {

void AddTileLines(cairo_t* cr, const common::HatchTile& tile) {
  for (const common::TileLine& line : tile.lines) {
    cairo_move_to(cr, line.x1, line.y1);
    cairo_line_to(cr, line.x2, line.y2);
  }
}

}  // namespace

CairoCanvas::CairoCanvas(int dpi) : SheetCanvas(dpi) {}

CairoCanvas::~CairoCanvas() {
  for (cairo_pattern_t* hatch : hatches_) {
    if (hatch != nullptr)
      cairo_pattern_destroy(hatch);
  }
}

void CairoCanvas::BeginPage(cairo_t* cr) {
  cr_ = cr;
}

void CairoCanvas::EndPage() {
  if (cr_ == nullptr)
    return;
  FlushText();
  DrawFills();
  DrawSegments();
  cr_ = nullptr;
}

void CairoCanvas::DiscardPage() {
  glyphs_.clear();
  run_font_ = nullptr;
  shapes().Clear();
  cr_ = nullptr;
}

void CairoCanvas::RequirePage() const {
  platform::RequirePrinting(cr_ != nullptr);
}

void CairoCanvas::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  RequirePage();
  const CairoFont* font = &TextFont();
  const double baseline = y + font->ascent;
  if (font != run_font_) {
    FlushText();
    run_font_ = font;
  }
  FillGap(x, baseline);
  glyphs_.push_back({font->glyphs[code], static_cast<double>(x), baseline});
  if (font->underline) {
    // Under the whole cell, joined to the underline of the cell before.
    const double top = baseline + font->underline_offset - font->underline_thickness / 2;
    shapes().AddBox(
        platform::BrushStyle::kSolid,
        {static_cast<double>(x), top, x + font->Advance(code), top + font->underline_thickness});
  }
}

void CairoCanvas::FillGap(std::int32_t x, double baseline) {
  // A gap that is no whole number of cells stays a gap.
  const unsigned long blank = run_font_->glyphs[' '];
  if (glyphs_.empty() || glyphs_.back().y != baseline || blank == 0)
    return;  // not on the line of the run, or a face without a blank (0 draws a box)
  const double from = glyphs_.back().x;
  const int blanks = common::BlankCellsBetween(from, x, run_font_->Advance(' '));
  const double step = (x - from) / (blanks + 1);
  for (int cell = 1; cell <= blanks; ++cell)
    glyphs_.push_back({blank, from + cell * step, baseline});
}

void CairoCanvas::FlushText() {
  if (glyphs_.empty())
    return;
  cairo_set_source_rgb(cr_, 0, 0, 0);
  cairo_set_scaled_font(cr_, run_font_->scaled);
  // The PDF's text comes from the face's own character map: every glyph is the one of a
  // single character, so no text needs to be given with the glyphs.
  cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
  glyphs_.clear();
  run_font_ = nullptr;
}

void CairoCanvas::DrawSegments() {
  const std::vector<common::Segment> merged = shapes().TakeSegments();
  if (merged.empty())
    return;
  // Round ends and joins, as the host's printers draw wide pens; they also close the
  // corners where a rule turns.
  cairo_set_source_rgb(cr_, 0, 0, 0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const common::Segment& s = merged[i];
    cairo_move_to(cr_, s.x1, s.y1);
    cairo_line_to(cr_, s.x2, s.y2);
    if (i + 1 == merged.size() || merged[i + 1].width != s.width) {
      cairo_set_line_width(cr_, s.width);
      cairo_stroke(cr_);
    }
  }
}

cairo_pattern_t* CairoCanvas::Hatch(platform::BrushStyle style) {
  cairo_pattern_t*& hatch = hatches_[static_cast<std::size_t>(style)];
  if (hatch == nullptr) {
    const common::HatchTile tile = common::TileFor(style, dpi());
    // The tile must be bounded: cairo repeats an unbounded recording as nothing.
    const cairo_rectangle_t extents{0, 0, tile.size, tile.size};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, tile.width);
    AddTileLines(cr, tile);
    cairo_stroke(cr);
    cairo_destroy(cr);
    hatch = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_pattern_set_extend(hatch, CAIRO_EXTEND_REPEAT);
  }
  return hatch;
}

void CairoCanvas::DrawFills() {
  for (const platform::BrushStyle style : common::PageShapes::kFilledStyles) {
    auto& boxes = shapes().Boxes(style);
    if (boxes.empty())
      continue;
    for (const common::Box& box : boxes)
      cairo_rectangle(cr_, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    boxes.clear();
    if (style == platform::BrushStyle::kSolid)
      cairo_set_source_rgb(cr_, 0, 0, 0);
    else
      cairo_set_source(cr_, Hatch(style));
    // Boxes of one brush may overlap; the union is filled.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
  }
}

}  // namespace lentar::backends::cairo
