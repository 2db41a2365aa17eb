/*
 * Gathers the characters and shapes of a page while it is drawn, and turns them into a PDF content
 * stream later, on another thread if need be. A document goes through BeginDocument, then
 * BeginPage, TextOut and EndPage for a page, WritePage and Recycle for its drawing, and
 * EndDocument once the last page is written. WritePage reserves in patterns_ the objects that
 * EndDocument writes; spares_ passes between the drawing and the writing side under its mutex.
 */
#include "backends/pdf/pdf_canvas.h"

#include <algorithm>
#include <string>

#include "backends/common/hatch_tile.h"
#include "backends/pdf/pdf_number.h"
#include "platform/document_state.h"

namespace lentar::backends::pdf {
namespace {

// The name of the pattern of the brush style `index` in the resources.
std::string PatternName(std::size_t index) {
  std::string name = "P";
  name += std::to_string(index);
  return name;
}

// The pages written whose buffers are kept.
constexpr std::size_t kMaxSpares = 16;

}  // namespace

PdfCanvas::PdfCanvas(int dpi, const std::string& font_cache_path, std::function<void()> abandon)
    : SheetCanvas(dpi, font_cache_path),
      abandon_(std::move(abandon)),
      text_([this](PdfFace& face) -> const std::string& {
        // file_ is read when a name is asked for, so pages must be written before EndDocument or
        // Abandon clears it.
        return fonts().ResourceName(face, *file_);
      }) {}

void PdfCanvas::RequireReportFace() {
  if (!fonts().HasFace({platform::kReportFace, 400, false}))
    throw platform::PrinterError(kNoFont);
}

void PdfCanvas::BeginDocument(PdfFile& file, std::string matrix) {
  file_ = &file;
  matrix_ = std::move(matrix);
  // The numbers belong to the file before; one left here would pass for an object reserved in the
  // new file.
  patterns_.fill(0);
  fonts().BeginDocument();
}

void PdfCanvas::BeginPage() {
  {
    const std::lock_guard lock(spares_mutex_);
    if (!spares_.empty()) {
      drawing_ = std::move(spares_.back());
      spares_.pop_back();
    }
  }
  if (!drawing_)
    drawing_ = std::make_shared<PageDrawing>();
  // Makes the first character record a font change at glyph 0; WritePage shows only the glyphs
  // from the first change on.
  drawing_font_ = nullptr;
  shapes().Clear();
  page_ = true;
}

std::shared_ptr<PageDrawing> PdfCanvas::EndPage() {
  // Shapes gather in shapes(), not in drawing_; the swap hands them to the page and takes its
  // emptied buffers in return.
  std::swap(drawing_->shapes, shapes());
  shapes().Clear();
  page_ = false;
  return std::move(drawing_);
}

void PdfCanvas::Recycle(std::shared_ptr<PageDrawing> page) {
  page->glyphs.clear();
  page->fonts.clear();
  page->shapes.Clear();
  const std::lock_guard lock(spares_mutex_);
  // As many as the pages in flight, which do not outnumber the pipeline's.
  if (spares_.size() < kMaxSpares)
    spares_.push_back(std::move(page));
}

// Empties the shapes of `page` as it goes, so a drawing can be written only once.
std::string& PdfCanvas::WritePage(PageDrawing& page, std::string_view prologue) {
  content_.clear();
  content_ += prologue;
  text_.BeginPage();
  for (std::size_t change = 0; change < page.fonts.size(); ++change) {
    const PdfFont& font = *page.fonts[change].font;
    // Changes at 0 and 5 with 8 glyphs give the first font glyphs 0 to 4 and the second 5 to 7.
    const std::size_t end =
        change + 1 < page.fonts.size() ? page.fonts[change + 1].from : page.glyphs.size();
    for (std::size_t i = page.fonts[change].from; i < end; ++i) {
      const PageDrawing::Glyph& glyph = page.glyphs[i];
      text_.Show(content_, font, glyph.x, glyph.y, glyph.code);
    }
  }
  text_.End(content_);
  // Follows the text, since WriteFills may leave a pattern as the fill colour, which the text
  // would take on.
  WriteFills(page.shapes);
  WriteSegments(page.shapes);
  // Restores the graphics state, so `prologue` has to save it with q.
  PdfSyntax(content_).Operator("Q").NewLine();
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
  drawing_.reset();
  file_ = nullptr;
}

void PdfCanvas::RequirePage() const {
  platform::RequirePrinting(page_);
}

void PdfCanvas::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  RequirePage();
  try {
    const PdfFont& font = TextFont();
    if (font.underline) {
      // Under the whole cell, joined to the underline of the cell before.
      const double top = y + font.ascent + font.underline_offset - font.underline_thickness / 2;
      // With y 100, ascent 40, offset 6 and thickness 4 the box runs from 144 to 148, its middle
      // at the offset below the baseline.
      shapes().AddBox(
          platform::BrushStyle::kSolid,
          {static_cast<double>(x), top, x + font.Advance(code), top + font.underline_thickness});
    }
    if (&font != drawing_font_) {
      // The page keeps the address, so the font has to live until WritePage is done with it.
      drawing_->fonts.push_back({drawing_->glyphs.size(), &font});
      drawing_font_ = &font;
    }
    drawing_->glyphs.push_back({x, y, code});
  } catch (const platform::PrinterError&) {
    // A page without its text is no page to deliver.
    abandon_();
    throw;
  }
}

void PdfCanvas::WriteFills(common::PageShapes& shapes) {
  PdfSyntax out(content_);
  for (const platform::BrushStyle style : common::PageShapes::kFilledStyles) {
    auto& boxes = shapes.Boxes(style);
    if (boxes.empty())
      continue;
    const auto index = static_cast<std::size_t>(style);
    if (style != platform::BrushStyle::kSolid) {
      // Reserved at the first use in the document and shared by the later pages; WritePatterns
      // fills the object in at the end.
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

void PdfCanvas::WriteSegments(common::PageShapes& shapes) {
  const std::vector<common::Segment> merged = shapes.TakeSegments();
  if (merged.empty())
    return;
  PdfSyntax out(content_);
  // Round ends and joins, as the host's printers draw wide pens; they also close the
  // corners where a rule turns.
  out.Integer(1).Operator("J").Integer(1).Operator("j").NewLine();
  // Segments of one width share a path: widths 2, 2 and 5 give one w and S around the first two
  // and another pair around the third. PDF allows no change of width inside a path.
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
    // A pattern's matrix leads straight to the page's default space; the transformation in force
    // where the pattern is used does not apply to it.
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
