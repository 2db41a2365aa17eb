// The pages of each document that the user chose to print, for a printer that prints every
// page it is given (the PDF printer, a CUPS queue: the agent sends only the pages chosen).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/document_state.h"
#include "platform/forwarding_canvas.h"
#include "platform/forwarding_printer.h"
#include "platform/printer.h"
#include "platform/printer_dialog.h"

namespace lentar::printers {

// Pages from 1 on, each range from its first to its last page; a last page of 0 runs to the
// end of the document.
using PageRanges = std::vector<std::pair<int, int>>;

// CUPS's page-ranges form, "1-3,5,7-"; nullopt for any other text.
std::optional<PageRanges> ParsePageRanges(std::string_view text);

// The pages of each document that `chosen` (the dialog's choice, or null) has as its
// "page-ranges" job option; nullopt for none. Throws platform::PrinterError for ranges that
// are none.
std::optional<PageRanges> ChosenPageRanges(const platform::PrinterSelection* chosen);

// `printer`, printing only the pages of each document of ChosenPageRanges(chosen). Throws
// platform::PrinterError for ranges that are none.
std::unique_ptr<platform::Printer> WithChosenPages(const platform::PrinterSelection* chosen,
                                                   std::unique_ptr<platform::Printer> printer);

// Forwards everything to `printer` but the drawing on the pages outside `pages`: the
// printer's documents hold only the chosen pages, and a document without any of them is not
// begun. The canvas's font, pen, brush and position follow every page, shown or not.
class SelectedPagesPrinter final : public platform::ForwardingPrinter {
 public:
  SelectedPagesPrinter(std::unique_ptr<platform::Printer> printer, PageRanges pages);

  void BeginDoc() override;
  void EndDoc() override;
  void AbandonDoc() override;
  void NewPage() override;
  bool Printing() const override { return document_.printing(); }
  void SetOrientation(platform::Orientation orientation) override;
  platform::Canvas& GetCanvas() override { return canvas_; }

 private:
  // The printer's canvas, drawn on only on a page that is shown.
  class Canvas final : public platform::ForwardingCanvas {
   public:
    Canvas(const SelectedPagesPrinter& owner, platform::Canvas& canvas)
        : ForwardingCanvas(canvas), owner_(owner) {}

    void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

   private:
    // False on a page that is not shown, where drawing is left out; outside a document the
    // printer's canvas refuses it itself.
    bool Shows() const { return !owner_.document_.printing() || owner_.shown_; }

    const SelectedPagesPrinter& owner_;
  };

  // The page `page_` begins: on the printer when it is one of the chosen. After a failure of
  // the printer no document is open.
  void EnterPage();

  PageRanges pages_;
  Canvas canvas_;
  platform::DocumentState document_;
  int page_ = 0;        // of the current document, from 1
  bool shown_ = false;  // the current page is printed
  bool begun_ = false;  // the printer's document of the current one is begun
};

}  // namespace lentar::printers
