// The canvas of the PDF printer: builds the content stream of a page in printer pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "backends/common/page_shapes.h"
#include "backends/common/sheet_canvas.h"
#include "backends/pdf/pdf_file.h"
#include "backends/pdf/pdf_fonts.h"
#include "backends/pdf/pdf_page_text.h"
#include "backends/pdf/pdf_syntax.h"
#include "platform/printer.h"

namespace lentar::backends::pdf {

// A page's drawing as the canvas was asked for it, to be written into the page's content.
struct PageDrawing {
  // A character as TextOut was asked for it.
  struct Glyph {
    std::int32_t x;
    std::int32_t y;
    std::uint8_t code;
  };
  // The font of the characters from the glyph `from` on.
  struct FontChange {
    std::size_t from;
    const PdfFont* font;
  };
  std::vector<Glyph> glyphs;  // in the order drawn
  std::vector<FontChange> fonts;
  common::PageShapes shapes;
};

// A page's drawing is gathered as it comes and written into the page's content when it
// ends, on whatever thread the caller chooses (EndPage, WritePage): the fonts are made
// where the page is drawn, used where it is written. The text is written in the order drawn
// (PdfPageText). The line pieces of one pen that touch on
// one horizontal or vertical become one stroke, the rectangles of one brush one fill, both
// written when the page ends. The ink is black throughout, so the order of drawing does not
// show. The hatches are tiling patterns of the document.
class PdfCanvas final : public common::SheetCanvas<PdfFonts> {
 public:
  // Fonts are found as PdfFonts finds them. A character that cannot be printed (no font)
  // calls `abandon`, for the document to be given up, before its PrinterError passes on.
  PdfCanvas(int dpi, const std::string& font_cache_path, std::function<void()> abandon);
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  // PrinterError unless a face can be found for the reports' text (platform::kReportFace):
  // a document that could print none is not begun.
  void RequireReportFace();
  // A document begins in `file`. `matrix` (the six numbers of a PDF matrix) takes printer
  // pixels to the page's default space: the patterns are laid out by it.
  void BeginDocument(PdfFile& file, std::string matrix);
  // A page begins.
  void BeginPage();
  // The drawing of the page, for WritePage; the canvas holds no page until the next.
  std::shared_ptr<PageDrawing> EndPage();
  // Keeps the buffers of a page written for a page to come. Safe on any thread.
  void Recycle(std::shared_ptr<PageDrawing> page);
  // The content stream of the page drawn as `page`, starting with `prologue` (the
  // transformation and clip), for the caller to take (or swap with an empty string). Pages
  // are written in their order, one at a time, while the next pages are drawn if need be.
  // Throws PrinterError for a position that no page can hold.
  std::string& WritePage(PageDrawing& page, std::string_view prologue);
  // Writes the fonts and patterns that the document used and returns its resource
  // dictionary; the canvas holds no document until the next.
  std::string EndDocument();
  // The page and the document are given up.
  void Abandon();

  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;

 private:
  void RequirePage() const override;
  void WriteFills(common::PageShapes& shapes);
  void WriteSegments(common::PageShapes& shapes);
  // The patterns' objects, and their entry in the resource dictionary if there are any.
  void WritePatterns(PdfSyntax& resources);

  std::function<void()> abandon_;
  PdfFile* file_ = nullptr;  // of the document
  std::string matrix_;
  std::array<int, 8> patterns_{};  // the document's pattern object of each brush style

  bool page_ = false;
  std::shared_ptr<PageDrawing> drawing_;   // of the page drawn, without its shapes
  const PdfFont* drawing_font_ = nullptr;  // of its last character
  std::mutex spares_mutex_;
  std::vector<std::shared_ptr<PageDrawing>> spares_;  // pages written, emptied
  std::string content_;                               // of the page written

  PdfPageText text_;
};

}  // namespace lentar::backends::pdf
