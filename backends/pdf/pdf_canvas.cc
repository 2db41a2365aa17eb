#include "backends/pdf/pdf_canvas.h"

#include <algorithm>
#include <cmath>

#include "backends/common/blank_cells.h"
#include "backends/common/document_state.h"
#include "backends/common/hatch_tile.h"
#include "backends/pdf/pdf_number.h"

namespace lentar::backends::pdf {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Positions are written to a hundredth of a pixel, glyph adjustments to a tenth of a
// thousandth of an em.
constexpr int kPositionDecimals = 2;
constexpr int kAdjustmentDecimals = 1;
// How far a glyph may stand from where it was asked for before it is moved there: the
// advances written in the PDF are rounded, and so is the scaling.
constexpr double kPositionTolerance = 0.2;

// The stroke that emboldens a face that has no bold one, as a share of its em.
constexpr double kEmboldening = 1.0 / 24;

void AppendSpaced(std::string& out, double value, int decimals) {
  AppendNumber(out, value, decimals);
  out += ' ';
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
    content_ += "ET\n";
  }
  WriteFills();
  WriteSegments();
  content_ += "Q\n";
  page_ = false;
  return content_;
}

std::string PdfCanvas::EndDocument() {
  std::string resources = "/Resources<</Font<<" + fonts().WriteUsed(*file_) + ">>";
  resources += WritePatterns();
  resources += ">>";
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
    content_ += "BT\n";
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
  if (font.face != face_ || font.size != size_) {
    content_ += '/';
    content_ += fonts().ResourceName(*font.face, *file_);
    content_ += ' ';
    AppendSpaced(content_, font.size, 3);
    content_ += "Tf\n";
    face_ = font.face;
    size_ = font.size;
  }
  if (font.scaling != scaling_) {
    AppendSpaced(content_, font.scaling, 4);
    content_ += "Tz\n";
    scaling_ = font.scaling;
  }
  const bool embolden = font.face->location().embolden;
  if (embolden) {
    // Filled and stroked, with a stroke of the size's share.
    AppendSpaced(content_, font.size * kEmboldening, 3);
    content_ += "w 2 Tr\n";
  } else if (emboldened_) {
    content_ += "0 Tr\n";
  }
  emboldened_ = embolden;
}

void PdfCanvas::MoveText(double x, double baseline, double slant) {
  if (positioned_ && slant == 0 && slant_ == 0) {
    const double dx = RoundedNumber(x - line_x_, kPositionDecimals);
    const double dy = RoundedNumber(line_y_ - baseline, kPositionDecimals);
    AppendSpaced(content_, dx, kPositionDecimals);
    AppendSpaced(content_, dy, kPositionDecimals);
    content_ += "Td\n";
    line_x_ += dx;
    line_y_ = baseline;
  } else {
    // Glyph space has y upwards, the page's pixels downwards; a slanted face leans right.
    content_ += "1 0 ";
    AppendSpaced(content_, slant, 4);
    content_ += "-1 ";
    AppendSpaced(content_, x, kPositionDecimals);
    AppendSpaced(content_, baseline, kPositionDecimals);
    content_ += "Tm\n";
    line_x_ = RoundedNumber(x, kPositionDecimals);
    line_y_ = baseline;
    slant_ = slant;
    positioned_ = true;
  }
  pen_x_ = line_x_;
}

void PdfCanvas::AddGlyph(const PdfFont& font, std::uint8_t code, double x) {
  font.face->Use(code);
  if (!in_run_) {
    content_ += '[';
    in_run_ = true;
  }
  const double delta = x - pen_x_;
  if (std::abs(delta) > kPositionTolerance) {
    // An adjustment moves the pen back by its value in thousandths of the scaled em.
    const double em = font.size * font.scaling / 100;
    const double adjustment = RoundedNumber(-delta * 1000 / em, kAdjustmentDecimals);
    if (adjustment != 0) {
      if (in_hex_) {
        content_ += '>';
        in_hex_ = false;
      }
      AppendNumber(content_, adjustment, kAdjustmentDecimals);
      pen_x_ -= adjustment / 1000 * em;
    }
  }
  if (!in_hex_) {
    content_ += '<';
    in_hex_ = true;
  }
  const unsigned glyph = font.face->Glyph(code);
  const char hex[4] = {kHex[glyph >> 12], kHex[(glyph >> 8) & 0xF], kHex[(glyph >> 4) & 0xF],
                       kHex[glyph & 0xF]};
  content_.append(hex, 4);
  pen_x_ += font.PdfAdvance(code);
}

void PdfCanvas::CloseRun() {
  if (in_hex_)
    content_ += '>';
  if (in_run_)
    content_ += "]TJ\n";
  in_hex_ = in_run_ = false;
  run_font_ = nullptr;
}

void PdfCanvas::WriteFills() {
  for (const platform::BrushStyle style : common::PageShapes::kFilledStyles) {
    auto& boxes = shapes().Boxes(style);
    if (boxes.empty())
      continue;
    const auto index = static_cast<std::size_t>(style);
    if (style != platform::BrushStyle::kSolid) {
      if (patterns_[index] == 0)
        patterns_[index] = file_->Reserve();
      content_ += "/Pattern cs/P";
      AppendInteger(content_, static_cast<int>(index));
      content_ += " scn\n";
    }
    for (const common::Box& box : boxes) {
      AppendSpaced(content_, box.x1, kPositionDecimals);
      AppendSpaced(content_, box.y1, kPositionDecimals);
      AppendSpaced(content_, box.x2 - box.x1, kPositionDecimals);
      AppendSpaced(content_, box.y2 - box.y1, kPositionDecimals);
      content_ += "re\n";
    }
    // Boxes of one brush may overlap; the union is filled.
    content_ += "f\n";
    boxes.clear();
  }
}

void PdfCanvas::WriteSegments() {
  const std::vector<common::Segment> merged = shapes().TakeSegments();
  if (merged.empty())
    return;
  // Round ends and joins, as the host's printers draw wide pens; they also close the
  // corners where a rule turns.
  content_ += "1 J 1 j\n";
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const common::Segment& s = merged[i];
    if (i == 0 || merged[i - 1].width != s.width) {
      AppendInteger(content_, s.width);
      content_ += " w\n";
    }
    AppendInteger(content_, s.x1);
    content_ += ' ';
    AppendInteger(content_, s.y1);
    content_ += " m ";
    AppendInteger(content_, s.x2);
    content_ += ' ';
    AppendInteger(content_, s.y2);
    content_ += " l\n";
    if (i + 1 == merged.size() || merged[i + 1].width != s.width)
      content_ += "S\n";
  }
}

std::string PdfCanvas::WritePatterns() {
  std::string resources;
  for (std::size_t index = 0; index < patterns_.size(); ++index) {
    if (patterns_[index] == 0)
      continue;
    const common::HatchTile tile = common::TileFor(static_cast<platform::BrushStyle>(index), dpi());
    std::string dictionary = "/Type/Pattern/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 ";
    AppendSpaced(dictionary, tile.size, 3);
    AppendNumber(dictionary, tile.size, 3);
    dictionary += "]/XStep ";
    AppendNumber(dictionary, tile.size, 3);
    dictionary += "/YStep ";
    AppendNumber(dictionary, tile.size, 3);
    dictionary += "/Resources<<>>/Matrix[" + matrix_ + "]";
    std::string tile_content;
    AppendSpaced(tile_content, tile.width, 3);
    tile_content += "w\n";
    for (const common::TileLine& line : tile.lines) {
      AppendSpaced(tile_content, line.x1, 3);
      AppendSpaced(tile_content, line.y1, 3);
      tile_content += "m ";
      AppendSpaced(tile_content, line.x2, 3);
      AppendSpaced(tile_content, line.y2, 3);
      tile_content += "l\n";
    }
    tile_content += "S\n";
    file_->WriteStream(patterns_[index], dictionary, tile_content);
    resources += "/P";
    AppendInteger(resources, static_cast<int>(index));
    resources += ' ';
    AppendInteger(resources, patterns_[index]);
    resources += " 0 R";
  }
  return resources.empty() ? "" : "/Pattern<<" + resources + ">>";
}

}  // namespace lentar::backends::pdf
