// A printer that prints everything on two printers: the one the job prints on, and another
// that keeps a copy of it (a PDF in the archive) for printers whose output is not a PDF.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/printer.h"

namespace lentar::printers {

// Every operation goes to the copy and then to the printer; what the job asks (printing,
// the page height, text widths) the printer answers. A document begins on the copy first,
// so that a copy that cannot be kept stops the document before anything is printed; it ends
// on the printer first, and on the copy only once the printer has accepted it. A failure of
// either is a PrinterError that stops the job; a copy still open when the printer is
// destroyed, that of a document the printer failed on, is abandoned and not kept. A
// document that the job ends after a failure of the copy is ended on the printer only.
class CopyingPrinter final : public platform::Printer {
 public:
  CopyingPrinter(std::unique_ptr<platform::Printer> printer,
                 std::unique_ptr<platform::Printer> copy);

  void BeginDoc() override;
  void EndDoc() override;
  void NewPage() override;
  bool Printing() const override { return printer_->Printing(); }
  void SetOrientation(platform::Orientation orientation) override;
  std::int32_t PageHeight() const override { return printer_->PageHeight(); }
  platform::Canvas& GetCanvas() override { return canvas_; }
  void EndCopy() override;
  // The printer's job first, and the copy's once the printer has delivered it.
  void EndJob() override;

 private:
  class Canvas final : public platform::Canvas {
   public:
    Canvas(platform::Canvas& canvas, platform::Canvas& copy) : canvas_(canvas), copy_(copy) {}

    void SetPointFont(std::string_view face, int points) override {
      Both(&platform::Canvas::SetPointFont, face, points);
    }
    void SetFont(const platform::LogFont& font) override { Both(&platform::Canvas::SetFont, font); }
    void ReleaseFont() override { Both(&platform::Canvas::ReleaseFont); }
    int FontPixelsPerInch() const override { return canvas_.FontPixelsPerInch(); }
    int TextWidth(std::string_view text) const override { return canvas_.TextWidth(text); }
    void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override {
      Both(&platform::Canvas::TextOut, x, y, code);
    }
    void MoveTo(std::int32_t x, std::int32_t y) override { Both(&platform::Canvas::MoveTo, x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { Both(&platform::Canvas::LineTo, x, y); }
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
      Both(&platform::Canvas::Rectangle, x1, y1, x2, y2);
    }
    void SetPenColour(platform::Colour colour) override {
      Both(&platform::Canvas::SetPenColour, colour);
    }
    void SetPenWidth(std::int32_t width) override { Both(&platform::Canvas::SetPenWidth, width); }
    void SetBrushColour(platform::Colour colour) override {
      Both(&platform::Canvas::SetBrushColour, colour);
    }
    void SetBrushStyle(platform::BrushStyle style) override {
      Both(&platform::Canvas::SetBrushStyle, style);
    }

   private:
    // `operation` on the copy, then on the printer's canvas.
    template <typename... Parameters, typename... Arguments>
    void Both(void (platform::Canvas::*operation)(Parameters...), Arguments... arguments) {
      (copy_.*operation)(arguments...);
      (canvas_.*operation)(arguments...);
    }

    platform::Canvas& canvas_;
    platform::Canvas& copy_;
  };

  std::unique_ptr<platform::Printer> printer_;
  std::unique_ptr<platform::Printer> copy_;
  Canvas canvas_;
};

}  // namespace lentar::printers
