#include "backends/pdf/pdf_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/common/blank_cells.h"
#include "backends/common/document_state.h"
#include "backends/common/hatch_tile.h"
#include "backends/pdf/pdf_font_objects.h"
#include "backends/pdf/pdf_number.h"

namespace lentar::backends::pdf {
namespace {

// Positions are written to a hundredth of a pixel, glyph adjustments to a tenth of a
// thousandth of an em.
constexpr int kPositionDecimals = 2;
constexpr int kAdjustmentDecimals = 1;
// How far a glyph may stand from where it was asked for before it is moved there: the
// advances written in the PDF are rounded, and so is the scaling.
constexpr double kPositionTolerance = 0.2;

// The stroke that emboldens a face that has no bold one, as a share of its em.
constexpr double kEmboldening = 1.0 / 24;

// The name of the pattern of the brush style `index` in the resources.
std::string PatternName(std::size_t index) {
  std::string name = "P";
  name += std::to_string(index);
  return name;
}

}  // namespace

PdfCanvas::PdfCanvas(int dpi, std::string font_cache_path)
    : SheetCanvas(dpi, std::move(font_cache_path)) {}

void PdfCanvas::BeginDocument(PdfFile& file, std::string matrix) {
  file_ = &file;
  matrix_ = std::move(matrix);
  patterns_.fill(0);
  fonts().BeginDocument();
}

void PdfCanvas::BeginPage(std::string_view prologue) {
  content_.clear();
  content_ += prologue;
  shapes().Clear();
  page_ = true;
  in_text_ = in_run_ = in_hex_ = positioned_ = false;
  run_font_ = nullptr;
  // Every page starts from the initial text state.
  face_ = nullptr;
  size_ = 0;
  scaling_ = 100;
  emboldened_ = false;
  slant_ = 0;
}

std::string& PdfCanvas::EndPage() {
  if (in_text_) {
    CloseRun();
    PdfSyntax(content_).Operator("ET").NewLine();
  }
  WriteFills();
  WriteSegments();
  PdfSyntax(content_).Operator("Q").NewLine();
  page_ = false;
  return content_;
}

std::string PdfCanvas::EndDocument() {
  std::string resources;
  PdfSyntax out(resources);
  out.Name("Resources").BeginDictionary().Name("Font").BeginDictionary();
  fonts().WriteUsed(*file_, out);
  out.EndDictionary();
  WritePatterns(out);
  out.EndDictionary();
  file_ = nullptr;
  return resources;
}

void PdfCanvas::Abandon() {
  page_ = false;
  shapes().Clear();
  content_.clear();
  file_ = nullptr;
}

void PdfCanvas::RequirePage() const {
  common::RequirePrinting(page_);
}

void PdfCanvas::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  RequirePage();
  const PdfFont* font = &TextFont();
  const double exact_baseline = y + font->ascent;
  if (font != baseline_font_ || y != baseline_y_) {
    baseline_font_ = font;
    baseline_y_ = y;
    baseline_ = RoundedNumber(exact_baseline, kPositionDecimals);
  }
  const double baseline = baseline_;
  const double slant = font->face->location().slant;
  if (!in_text_) {
    PdfSyntax(content_).Operator("BT").NewLine();
    in_text_ = true;
  }
  const bool on_line = positioned_ && baseline == line_y_ && slant == slant_;
  if (font == run_font_ && on_line) {
    const std::uint8_t blank = ' ';
    if (font->face->Glyph(blank) != 0) {
      const int blanks = common::BlankCellsBetween(last_x_, x, font->Advance(blank));
      const double step = (x - last_x_) / (blanks + 1);
      for (int cell = 1; cell <= blanks; ++cell)
        AddGlyph(*font, blank, last_x_ + cell * step);
    }
  } else {
    CloseRun();
    SelectFont(*font);
    if (!on_line)
      MoveText(x, baseline, slant);
    run_font_ = font;
  }
  AddGlyph(*font, code, x);
  last_x_ = x;
  if (font->underline) {
    // Under the whole cell, joined to the underline of the cell before.
    const double top = exact_baseline + font->underline_offset - font->underline_thickness / 2;
    shapes().AddBox(
        platform::BrushStyle::kSolid,
        {static_cast<double>(x), top, x + font->Advance(code), top + font->underline_thickness});
  }
}

void PdfCanvas::SelectFont(const PdfFont& font) {
  PdfSyntax out(content_);
  if (font.face != face_ || font.size != size_) {
    out.Name(fonts().ResourceName(*font.face, *file_))
        .Number(font.size, 3)
        .Operator("Tf")
        .NewLine();
    face_ = font.face;
    size_ = font.size;
  }
  if (font.scaling != scaling_) {
    out.Number(font.scaling, 4).Operator("Tz").NewLine();
    scaling_ = font.scaling;
  }
  const bool embolden = font.face->location().embolden;
  if (embolden) {
    // Filled and stroked, with a stroke of the size's share.
    out.Number(font.size * kEmboldening, 3).Operator("w").Integer(2).Operator("Tr").NewLine();
  } else if (emboldened_) {
    out.Integer(0).Operator("Tr").NewLine();
  }
  emboldened_ = embolden;
}

void PdfCanvas::MoveText(double x, double baseline, double slant) {
  PdfSyntax out(content_);
  if (positioned_ && slant == 0 && slant_ == 0) {
    const double dx = RoundedNumber(x - line_x_, kPositionDecimals);
    const double dy = RoundedNumber(line_y_ - baseline, kPositionDecimals);
    out.Number(dx, kPositionDecimals).Number(dy, kPositionDecimals).Operator("Td").NewLine();
    line_x_ += dx;
    line_y_ = baseline;
  } else {
    // Glyph space has y upwards, the page's pixels downwards; a slanted face leans right.
    out.Integer(1).Integer(0).Number(slant, 4).Integer(-1);
    out.Number(x, kPositionDecimals).Number(baseline, kPositionDecimals).Operator("Tm").NewLine();
    line_x_ = RoundedNumber(x, kPositionDecimals);
    line_y_ = baseline;
    slant_ = slant;
    positioned_ = true;
  }
  pen_x_ = line_x_;
}

void PdfCanvas::AddGlyph(const PdfFont& font, std::uint8_t code, double x) {
  font.face->Use(code);
  PdfSyntax out(content_);
  if (!in_run_) {
    out.BeginArray();
    in_run_ = true;
  }
  const double delta = x - pen_x_;
  if (std::abs(delta) > kPositionTolerance) {
    // An adjustment moves the pen back by its value in thousandths of the scaled em.
    const double em = font.size * font.scaling / 100;
    const double adjustment = RoundedNumber(-delta * 1000 / em, kAdjustmentDecimals);
    if (adjustment != 0) {
      if (in_hex_) {
        out.EndHexString();
        in_hex_ = false;
      }
      out.Number(adjustment, kAdjustmentDecimals);
      pen_x_ -= adjustment / 1000 * em;
    }
  }
  if (!in_hex_) {
    out.BeginHexString();
    in_hex_ = true;
  }
  out.HexBytes(font.face->Glyph(code), kGlyphCodeBytes);
  pen_x_ += font.PdfAdvance(code);
}

void PdfCanvas::CloseRun() {
  PdfSyntax out(content_);
  if (in_hex_)
    out.EndHexString();
  if (in_run_)
    out.EndArray().Operator("TJ").NewLine();
  in_hex_ = in_run_ = false;
  run_font_ = nullptr;
}

void PdfCanvas::WriteFills() {
  PdfSyntax out(content_);
  for (const platform::BrushStyle style : common::PageShapes::kFilledStyles) {
    auto& boxes = shapes().Boxes(style);
    if (boxes.empty())
      continue;
    const auto index = static_cast<std::size_t>(style);
    if (style != platform::BrushStyle::kSolid) {
      if (patterns_[index] == 0)
        patterns_[index] = file_->Reserve();
      out.Name("Pattern").Operator("cs").Name(PatternName(index)).Operator("scn").NewLine();
    }
    for (const common::Box& box : boxes) {
      out.Number(box.x1, kPositionDecimals).Number(box.y1, kPositionDecimals);
      out.Number(box.x2 - box.x1, kPositionDecimals).Number(box.y2 - box.y1, kPositionDecimals);
      out.Operator("re").NewLine();
    }
    // Boxes of one brush may overlap; the union is filled.
    out.Operator("f").NewLine();
    boxes.clear();
  }
}

void PdfCanvas::WriteSegments() {
  const std::vector<common::Segment> merged = shapes().TakeSegments();
  if (merged.empty())
    return;
  PdfSyntax out(content_);
  // Round ends and joins, as the host's printers draw wide pens; they also close the
  // corners where a rule turns.
  out.Integer(1).Operator("J").Integer(1).Operator("j").NewLine();
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const common::Segment& s = merged[i];
    if (i == 0 || merged[i - 1].width != s.width)
      out.Integer(s.width).Operator("w").NewLine();
    out.Integer(s.x1).Integer(s.y1).Operator("m");
    out.Integer(s.x2).Integer(s.y2).Operator("l").NewLine();
    if (i + 1 == merged.size() || merged[i + 1].width != s.width)
      out.Operator("S").NewLine();
  }
}

void PdfCanvas::WritePatterns(PdfSyntax& resources) {
  if (std::all_of(patterns_.begin(), patterns_.end(), [](int object) { return object == 0; }))
    return;
  resources.Name("Pattern").BeginDictionary();
  for (std::size_t index = 0; index < patterns_.size(); ++index) {
    if (patterns_[index] == 0)
      continue;
    const common::HatchTile tile = common::TileFor(static_cast<platform::BrushStyle>(index), dpi());
    std::string dictionary;
    PdfSyntax pattern(dictionary);
    pattern.Name("Type").Name("Pattern");
    pattern.Name("PatternType").Integer(1).Name("PaintType").Integer(1);
    pattern.Name("TilingType").Integer(1);
    pattern.Name("BBox").BeginArray().Integer(0).Integer(0);
    pattern.Number(tile.size, 3).Number(tile.size, 3).EndArray();
    pattern.Name("XStep").Number(tile.size, 3).Name("YStep").Number(tile.size, 3);
    pattern.Name("Resources").BeginDictionary().EndDictionary();
    pattern.Name("Matrix").BeginArray().Tokens(matrix_).EndArray();
    std::string tile_content;
    PdfSyntax lines(tile_content);
    lines.Number(tile.width, 3).Operator("w").NewLine();
    for (const common::TileLine& line : tile.lines) {
      lines.Number(line.x1, 3).Number(line.y1, 3).Operator("m");
      lines.Number(line.x2, 3).Number(line.y2, 3).Operator("l").NewLine();
    }
    lines.Operator("S").NewLine();
    file_->WriteStream(patterns_[index], dictionary, tile_content);
    resources.Name(PatternName(index)).Reference(patterns_[index]);
  }
  resources.EndDictionary();
}

}  // namespace lentar::backends::pdf
