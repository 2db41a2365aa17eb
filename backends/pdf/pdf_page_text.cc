#include "backends/pdf/pdf_page_text.h"

#include <cmath>

#include "backends/common/blank_cells.h"
#include "backends/pdf/pdf_number.h"
#include "backends/pdf/pdf_syntax.h"

namespace lentar::backends::pdf {
namespace {

// Glyph adjustments are written to a tenth of a thousandth of an em.
constexpr int kAdjustmentDecimals = 1;
// How far a glyph may stand from where it was asked for before it is moved there: the
// advances written in the PDF are rounded, and so is the scaling.
constexpr double kPositionTolerance = 0.2;

// The stroke that emboldens a face that has no bold one, as a share of its em.
constexpr double kEmboldening = 1.0 / 24;

constexpr std::uint8_t kBlank = ' ';

}  // namespace

void PdfPageText::BeginPage() {
  in_text_ = in_run_ = in_string_ = positioned_ = false;
  run_font_ = nullptr;
  face_ = nullptr;
  size_ = 0;
  scaling_ = 100;
  emboldened_ = false;
  slant_ = 0;
}

void PdfPageText::Adjust(std::string& content, const PdfFont& font, double delta) {
  // An adjustment moves the pen back by its value in thousandths of the scaled em.
  const double em = font.size * font.scaling / 100;
  const double adjustment = RoundedNumber(-delta * 1000 / em, kAdjustmentDecimals);
  if (adjustment == 0)
    return;
  PdfSyntax out(content);
  if (!in_run_) {
    out.BeginArray();
    in_run_ = true;
  }
  if (in_string_) {
    out.EndString();
    in_string_ = false;
  }
  out.Number(adjustment, kAdjustmentDecimals);
  pen_x_ -= adjustment / 1000 * em;
}

void PdfPageText::OpenString(std::string& content) {
  PdfSyntax out(content);
  if (!in_run_) {
    out.BeginArray();
    in_run_ = true;
  }
  out.BeginString();
  in_string_ = true;
}

// Inline, for it runs for every glyph of every page.
[[gnu::always_inline]] inline void PdfPageText::AddGlyph(std::string& content, const PdfFont& font,
                                                         std::uint8_t code, double x) {
  font.face->Use(code);
  if (const double delta = x - pen_x_; std::abs(delta) > kPositionTolerance) [[unlikely]]
    Adjust(content, font, delta);
  if (!in_string_) [[unlikely]]
    OpenString(content);
  // The font's code of a character is its byte (WriteFontObjects).
  PdfSyntax(content).StringByte(code);
  pen_x_ += font.PdfAdvance(code);
}

[[gnu::always_inline]] inline void PdfPageText::AddBlanks(std::string& content, const PdfFont& font,
                                                          double x) {
  const int blanks = common::BlankCellsBetween(last_x_, x, run_blank_pitch_);
  if (blanks == 0)
    return;
  const double step = (x - last_x_) / (blanks + 1);
  for (int cell = 1; cell <= blanks; ++cell)
    AddGlyph(content, font, kBlank, last_x_ + cell * step);
}

void PdfPageText::Show(std::string& content, const PdfFont& font, std::int32_t x, std::int32_t y,
                       std::uint8_t code) {
  if (&font == run_font_ && y == run_y_) {
    // The run goes on: most characters of a page.
    AddBlanks(content, font, x);
    AddGlyph(content, font, code, x);
    last_x_ = x;
    return;
  }
  const double baseline = RoundedNumber(y + font.ascent, kPositionDecimals);
  const double slant = font.face->location().slant;
  if (!in_text_) {
    PdfSyntax(content).Operator("BT").NewLine();
    in_text_ = true;
  }
  const bool on_line = positioned_ && baseline == line_y_ && slant == slant_;
  if (&font == run_font_ && on_line) {
    AddBlanks(content, font, x);
  } else {
    CloseRun(content);
    SelectFont(content, font);
    if (!on_line)
      MoveText(content, x, baseline, slant);
    run_font_ = &font;
    // The blanks between the run's characters are the face's blank, where it has one.
    run_blank_pitch_ = font.face->Glyph(kBlank) != 0 ? font.Advance(kBlank) : 0;
  }
  run_y_ = y;
  AddGlyph(content, font, code, x);
  last_x_ = x;
}

void PdfPageText::End(std::string& content) {
  if (!in_text_)
    return;
  CloseRun(content);
  PdfSyntax(content).Operator("ET").NewLine();
  // A text object begins at the origin.
  in_text_ = positioned_ = false;
}

void PdfPageText::SelectFont(std::string& content, const PdfFont& font) {
  PdfSyntax out(content);
  if (font.face != face_ || font.size != size_) {
    out.Name(resource_(*font.face)).Number(font.size, 3).Operator("Tf").NewLine();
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

void PdfPageText::MoveText(std::string& content, double x, double baseline, double slant) {
  PdfSyntax out(content);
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

void PdfPageText::CloseRun(std::string& content) {
  PdfSyntax out(content);
  if (in_string_)
    out.EndString();
  if (in_run_)
    out.EndArray().Operator("TJ").NewLine();
  in_string_ = in_run_ = false;
  run_font_ = nullptr;
}

}  // namespace lentar::backends::pdf
