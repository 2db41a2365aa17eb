// The canvas of the PDF printer: builds the content stream of a page in printer pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/common/sheet_canvas.h"
#include "backends/pdf/pdf_file.h"
#include "backends/pdf/pdf_fonts.h"
#include "backends/pdf/pdf_syntax.h"
#include "platform/printer.h"

namespace lentar::backends::pdf {

// Text is written as it comes, as glyph runs: consecutive characters of one font on one
// line are one TJ string of glyph numbers, the blank cells inside it blank glyphs and any
// other step a position adjustment; a new line moves the text position. The line pieces of
// one pen that touch on one horizontal or vertical become one stroke, the rectangles of one
// brush one fill, both written when the page ends. The ink is black throughout, so the
// order of drawing does not show. The hatches are tiling patterns of the document.
class PdfCanvas final : public common::SheetCanvas<PdfFonts> {
 public:
  // Fonts are found as PdfFonts finds them.
  PdfCanvas(int dpi, std::string font_cache_path);
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  // A document begins in `file`. `matrix` (the six numbers of a PDF matrix) takes printer
  // pixels to the page's default space: the patterns are laid out by it.
  void BeginDocument(PdfFile& file, std::string matrix);
  // A page begins: its content starts with `prologue` (the transformation and clip).
  void BeginPage(std::string_view prologue);
  // The content stream of the page, complete, for the caller to take (or swap with an empty
  // string); the canvas holds no page until the next.
  std::string& EndPage();
  // Writes the fonts and patterns that the document used and returns its resource
  // dictionary; the canvas holds no document until the next.
  std::string EndDocument();
  // The page and the document are given up.
  void Abandon();

  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;

 private:
  void RequirePage() const override;
  void SelectFont(const PdfFont& font);
  void MoveText(double x, double baseline, double slant);
  void AddGlyph(const PdfFont& font, std::uint8_t code, double x);
  void CloseRun();
  void WriteFills();
  void WriteSegments();
  // The patterns' objects, and their entry in the resource dictionary if there are any.
  void WritePatterns(PdfSyntax& resources);

  PdfFile* file_ = nullptr;  // of the document
  std::string matrix_;
  std::array<int, 8> patterns_{};  // the document's pattern object of each brush style

  bool page_ = false;
  std::string content_;

  // The text of the page as written so far.
  bool in_text_ = false;  // inside BT..ET
  bool in_run_ = false;   // inside a TJ array
  bool in_hex_ = false;   // inside a string of glyphs of it
  const PdfFont* run_font_ = nullptr;
  bool positioned_ = false;
  const PdfFace* face_ = nullptr;  // the text state: font, size, scaling, rendering, slant
  double size_ = 0;
  double scaling_ = 100;
  bool emboldened_ = false;
  double slant_ = 0;
  double line_x_ = 0;  // where the text line starts
  double line_y_ = 0;  // its baseline
  double pen_x_ = 0;   // where the next glyph goes
  double last_x_ = 0;  // where the last character was asked for
  // The baseline of the last character's font and line, as written.
  const PdfFont* baseline_font_ = nullptr;
  std::int32_t baseline_y_ = 0;
  double baseline_ = 0;
};

}  // namespace lentar::backends::pdf
