// A printer that prints everything on two printers: the one the job prints on, and another
// that keeps a copy of it (a PDF in the archive) for printers whose output is not a PDF.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/printer.h"

namespace lentar {

// Every operation goes to the copy and then to the printer; what the job asks (printing,
// the page height, text widths) the printer answers. A document begins on the copy first,
// so that a copy that cannot be kept stops the document before anything is printed. A
// failure of either is a PrinterError that stops the job; a copy still open when the
// printer is destroyed, that of a document the printer failed on, is abandoned and not kept.
// A document that the job ends after a failure of the copy is ended on the printer only.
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

 private:
  class Canvas final : public platform::Canvas {
   public:
    Canvas(platform::Canvas& canvas, platform::Canvas& copy) : canvas_(canvas), copy_(copy) {}

    void SetPointFont(std::string_view face, int points) override;
    void SetFont(const platform::LogFont& font) override;
    void ReleaseFont() override;
    int FontPixelsPerInch() const override { return canvas_.FontPixelsPerInch(); }
    int TextWidth(std::string_view text) const override { return canvas_.TextWidth(text); }
    void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void SetPenColour(platform::Colour colour) override;
    void SetPenWidth(std::int32_t width) override;
    void SetBrushColour(platform::Colour colour) override;
    void SetBrushStyle(platform::BrushStyle style) override;

   private:
    platform::Canvas& canvas_;
    platform::Canvas& copy_;
  };

  std::unique_ptr<platform::Printer> printer_;
  std::unique_ptr<platform::Printer> copy_;
  Canvas canvas_;
};

}  // namespace lentar
