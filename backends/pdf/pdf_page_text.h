// The text of a page of the PDF printer: its characters written into the page's content
// stream as they come.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "backends/pdf/pdf_face.h"
#include "backends/pdf/pdf_fonts.h"

namespace lentar::backends::pdf {

// Writes characters as glyph runs: consecutive characters of one font on one line are one
// TJ string of their bytes (the codes of the document's fonts, one byte a cell), the blank
// cells inside it blanks and any other step a position adjustment; a new line moves the text
// position. What the text state holds (font and size, horizontal scaling, rendering mode) and the
// slant of the text matrix are written only where they change; every page starts from PDF's initial
// text state.
//
// The first character opens a text object, which stays open, with the run of the last
// character, until End: the content written in between must be the text's alone.
class PdfPageText {
 public:
  // The name of the resource by which the page prints in `face` ("F3"), which makes the
  // face one of the document's fonts. Asked where the text changes to a font of the face.
  using FontResource = std::function<const std::string&(PdfFace& face)>;

  explicit PdfPageText(FontResource resource) : resource_(std::move(resource)) {}

  // A page begins: no text object is open, the text state is the initial one.
  void BeginPage();
  // Appends to `content` the glyph of `code` in `font` in the cell whose left edge is at
  // `x` and whose top is at `y` (pixels), and marks `code` used in the face. Throws
  // PrinterError for a position that no page can hold.
  void Show(std::string& content, const PdfFont& font, std::int32_t x, std::int32_t y,
            std::uint8_t code);
  // Ends the open run and text object, if any: what follows in `content` is no text. A
  // later character opens a text object again.
  void End(std::string& content);

 private:
  void SelectFont(std::string& content, const PdfFont& font);
  void MoveText(std::string& content, double x, double baseline, double slant);
  void AddGlyph(std::string& content, const PdfFont& font, std::uint8_t code, double x);
  // Moves the pen by `delta` pixels before the next glyph, where that is no nought.
  void Adjust(std::string& content, const PdfFont& font, double delta);
  // Opens the run's array, if need be, and a string in it.
  void OpenString(std::string& content);
  // The blank cells of the run between its last character and `x`, as blanks.
  void AddBlanks(std::string& content, const PdfFont& font, double x);
  void CloseRun(std::string& content);

  FontResource resource_;

  bool in_text_ = false;    // inside BT..ET
  bool in_run_ = false;     // inside a TJ array
  bool in_string_ = false;  // inside a string of characters of it
  const PdfFont* run_font_ = nullptr;
  std::int32_t run_y_ = 0;      // the top of the run's cells
  double run_blank_pitch_ = 0;  // the advance of its blanks, 0 without a blank glyph
  bool positioned_ = false;     // the text position is set in this text object
  // The text state as written: font, size, scaling, rendering, slant.
  const PdfFace* face_ = nullptr;
  double size_ = 0;
  double scaling_ = 100;
  bool emboldened_ = false;
  double slant_ = 0;
  double line_x_ = 0;  // where the text line starts
  double line_y_ = 0;  // its baseline
  double pen_x_ = 0;   // where the next glyph goes
  double last_x_ = 0;  // where the last character was asked for
};

}  // namespace lentar::backends::pdf
