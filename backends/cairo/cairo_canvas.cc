#include "backends/cairo/cairo_canvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/document_state.h"

namespace lentar::platform {
namespace {

enum class Direction { kHorizontal, kVertical, kOblique };

Direction DirectionOf(const auto& s) {
  if (s.y1 == s.y2)
    return Direction::kHorizontal;
  return s.x1 == s.x2 ? Direction::kVertical : Direction::kOblique;
}

// The hatch tile: its size and the width of its lines grow with the resolution. The three
// shades of the host's reports are filled with the backward diagonal, the cross and the
// diagonal cross, and those widths make them light, medium and dark.
struct HatchTile {
  double size;
  double width;
};

HatchTile TileFor(BrushStyle style, int dpi) {
  const double size = std::max(4.0, std::round(32.0 * dpi / 600));
  switch (style) {
    case BrushStyle::kDiagCross:
      return {size, size / 4};
    case BrushStyle::kCross:
      return {size, size * 5 / 32};
    default:
      return {size, size / 8};
  }
}

void AddTileLines(cairo_t* cr, BrushStyle style, double s) {
  const bool cross = style == BrushStyle::kCross;
  const bool backward = style == BrushStyle::kBDiagonal || style == BrushStyle::kDiagCross;
  const bool forward = style == BrushStyle::kDiagCross;
  if (cross) {
    cairo_move_to(cr, 0, s / 2);
    cairo_line_to(cr, s, s / 2);
    cairo_move_to(cr, s / 2, 0);
    cairo_line_to(cr, s / 2, s);
  }
  // Diagonals through the tile and its corners, so that the tiles join seamlessly.
  for (double offset : {-s, 0.0, s}) {
    if (backward) {  // rising to the right: x + y = s + offset
      cairo_move_to(cr, offset - s, 2 * s);
      cairo_line_to(cr, offset + 2 * s, -s);
    }
    if (forward) {  // falling to the right: x - y = offset
      cairo_move_to(cr, offset - s, -s);
      cairo_line_to(cr, offset + 2 * s, 2 * s);
    }
  }
}

}  // namespace

CairoCanvas::CairoCanvas(int dpi) : dpi_(dpi) {}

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
  segments_.clear();
  for (auto& boxes : fills_)
    boxes.clear();
  cr_ = nullptr;
}

void CairoCanvas::RequirePage() const {
  RequirePrinting(cr_ != nullptr);
}

void CairoCanvas::SetPointFont(std::string_view face, int points) {
  default_font_ = fonts_.FromPoints(face, points, dpi_);
  font_ = default_font_;
}

void CairoCanvas::SetFont(const LogFont& font) {
  // A font that cannot be made leaves the canvas printing in its default font.
  font_ = fonts_.FromLogFont(font);
}

void CairoCanvas::ReleaseFont() {
  font_ = nullptr;
}

const CairoFont* CairoCanvas::CurrentFont() const {
  return font_ != nullptr ? font_ : default_font_;
}

int CairoCanvas::TextWidth(std::string_view text) const {
  const CairoFont* font = CurrentFont();
  if (font == nullptr)
    return 0;
  double width = 0;
  for (const char c : text)
    width += font->Advance(static_cast<std::uint8_t>(c));
  return static_cast<int>(std::nearbyint(width));
}

void CairoCanvas::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  RequirePage();
  const CairoFont* font = CurrentFont();
  if (font == nullptr)
    throw PrinterError("no font is installed that could print the text");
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
    AddBox(BrushStyle::kSolid,
           {static_cast<double>(x), top, x + font->Advance(code), top + font->underline_thickness});
  }
}

void CairoCanvas::FillGap(std::int32_t x, double baseline) {
  // The host's blanks between two characters of a run are not drawn; a blank glyph in each
  // of their cells keeps the run one string of evenly advancing glyphs, which is shorter
  // in the PDF than a position adjustment per gap, and keeps the blanks in its text. A gap
  // that is no whole number of cells stays a gap.
  const unsigned long blank = run_font_->glyphs[' '];
  if (glyphs_.empty() || glyphs_.back().y != baseline || blank == 0)
    return;  // not on the line of the run, or a face without a blank (0 draws a box)
  const double from = glyphs_.back().x;
  const double pitch = run_font_->Advance(' ');
  if (!(pitch > 0))
    return;
  const double cells = std::nearbyint((x - from) / pitch);
  if (cells < 2 || cells > kMaxBlanks + 1)
    return;
  const double step = (x - from) / cells;
  if (std::abs(step - pitch) > pitch / 10)
    return;
  for (int cell = 1; cell < static_cast<int>(cells); ++cell)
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

void CairoCanvas::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  RequirePage();
  // The pen of colour none draws nothing, and neither does a line of no length.
  if (state().pen_colour == Colour::kBlack && (x1 != x2 || y1 != y2))
    segments_.push_back({std::max(state().pen_width, 1), x1, y1, x2, y2});
}

void CairoCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  RequirePage();
  if (state().brush_colour == Colour::kBlack && state().brush_style != BrushStyle::kClear) {
    AddBox(state().brush_style,
           {static_cast<double>(std::min(x1, x2)), static_cast<double>(std::min(y1, y2)),
            static_cast<double>(std::max(x1, x2)), static_cast<double>(std::max(y1, y2))});
  }
  if (state().pen_colour == Colour::kBlack) {
    const std::int32_t width = std::max(state().pen_width, 1);
    segments_.push_back({width, x1, y1, x2, y1});
    segments_.push_back({width, x2, y1, x2, y2});
    segments_.push_back({width, x1, y2, x2, y2});
    segments_.push_back({width, x1, y1, x1, y2});
  }
}

void CairoCanvas::AddBox(BrushStyle style, const Box& box) {
  // A box that continues the one before it to the right (the next cell of a row of shades,
  // the underline of the next character) lengthens it.
  auto& boxes = fills_[static_cast<std::size_t>(style)];
  if (!boxes.empty() && boxes.back().y1 == box.y1 && boxes.back().y2 == box.y2 &&
      std::abs(boxes.back().x2 - box.x1) < 0.5) {
    boxes.back().x2 = std::max(boxes.back().x2, box.x2);
  } else {
    boxes.push_back(box);
  }
}

void CairoCanvas::DrawSegments() {
  // Orient every piece left to right or top to bottom, then sort the pieces of one pen on
  // one horizontal (vertical) by where they start: touching and overlapping ones follow
  // each other and melt into one.
  for (Segment& s : segments_) {
    if (std::tie(s.x1, s.y1) > std::tie(s.x2, s.y2)) {
      std::swap(s.x1, s.x2);
      std::swap(s.y1, s.y2);
    }
  }
  const auto key = [](const Segment& s) {
    const Direction direction = DirectionOf(s);
    return direction == Direction::kVertical ? std::tuple(s.width, direction, s.x1, s.y1, s.y2)
                                             : std::tuple(s.width, direction, s.y1, s.x1, s.x2);
  };
  std::sort(segments_.begin(), segments_.end(),
            [&](const Segment& a, const Segment& b) { return key(a) < key(b); });
  std::vector<Segment> merged;
  merged.reserve(segments_.size());
  for (const Segment& s : segments_) {
    if (!merged.empty()) {
      Segment& last = merged.back();
      const Direction direction = DirectionOf(s);
      if (last.width == s.width && direction != Direction::kOblique &&
          DirectionOf(last) == direction) {
        if (direction == Direction::kHorizontal && last.y1 == s.y1 && s.x1 <= last.x2) {
          last.x2 = std::max(last.x2, s.x2);
          continue;
        }
        if (direction == Direction::kVertical && last.x1 == s.x1 && s.y1 <= last.y2) {
          last.y2 = std::max(last.y2, s.y2);
          continue;
        }
      }
    }
    merged.push_back(s);
  }
  segments_.clear();
  if (merged.empty())
    return;
  // Round ends and joins, as the host's printers draw wide pens; they also close the
  // corners where a rule turns.
  cairo_set_source_rgb(cr_, 0, 0, 0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const Segment& s = merged[i];
    cairo_move_to(cr_, s.x1, s.y1);
    cairo_line_to(cr_, s.x2, s.y2);
    if (i + 1 == merged.size() || merged[i + 1].width != s.width) {
      cairo_set_line_width(cr_, s.width);
      cairo_stroke(cr_);
    }
  }
}

cairo_pattern_t* CairoCanvas::Hatch(BrushStyle style) {
  cairo_pattern_t*& hatch = hatches_[static_cast<std::size_t>(style)];
  if (hatch == nullptr) {
    const HatchTile tile = TileFor(style, dpi_);
    // The tile must be bounded: cairo repeats an unbounded recording as nothing.
    const cairo_rectangle_t extents{0, 0, tile.size, tile.size};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, tile.width);
    AddTileLines(cr, style, tile.size);
    cairo_stroke(cr);
    cairo_destroy(cr);
    hatch = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_pattern_set_extend(hatch, CAIRO_EXTEND_REPEAT);
  }
  return hatch;
}

void CairoCanvas::DrawFills() {
  for (std::size_t style = 0; style < fills_.size(); ++style) {
    auto& boxes = fills_[style];
    if (boxes.empty())
      continue;
    for (const Box& box : boxes)
      cairo_rectangle(cr_, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    boxes.clear();
    if (static_cast<BrushStyle>(style) == BrushStyle::kSolid)
      cairo_set_source_rgb(cr_, 0, 0, 0);
    else
      cairo_set_source(cr_, Hatch(static_cast<BrushStyle>(style)));
    // Boxes of one brush may overlap; the union is filled.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
  }
}

}  // namespace lentar::platform
