/*
 * Sends each document and drawing call to two printers, the copy before the main one.
 * CopyingPrinter handles the document calls, and its nested Canvas, which callers get from
 * GetCanvas(), handles the drawing calls on the canvases of both. No state is kept here about the
 * document: whether the copy is still open is asked of the copy's own Printing().
 */
#include "app/copying_printer.h"

#include <utility>

namespace lentar {

// Both printers must be non-null, since their canvases are taken here. The parameters are already
// moved from by then, so the members are read instead; this relies on printer_ and copy_ being
// declared before canvas_.
CopyingPrinter::CopyingPrinter(std::unique_ptr<platform::Printer> printer,
                               std::unique_ptr<platform::Printer> copy)
    : printer_(std::move(printer)),
      copy_(std::move(copy)),
      canvas_(printer_->GetCanvas(), copy_->GetCanvas()) {}

void CopyingPrinter::BeginDoc() {
  copy_->BeginDoc();
  printer_->BeginDoc();
}

void CopyingPrinter::NewPage() {
  // A copy that is not printing is passed over, while the printer gets the call regardless.
  if (copy_->Printing())
    copy_->NewPage();
  printer_->NewPage();
}

void CopyingPrinter::EndDoc() {
  // If ending the copy throws, the printer's document is still open. A second EndDoc() then
  // reaches the printer once the copy no longer reports Printing().
  if (copy_->Printing())
    copy_->EndDoc();
  printer_->EndDoc();
}

void CopyingPrinter::SetOrientation(platform::Orientation orientation) {
  copy_->SetOrientation(orientation);
  printer_->SetOrientation(orientation);
}

void CopyingPrinter::Canvas::SetPointFont(std::string_view face, int points) {
  copy_.SetPointFont(face, points);
  canvas_.SetPointFont(face, points);
}

void CopyingPrinter::Canvas::SetFont(const platform::LogFont& font) {
  copy_.SetFont(font);
  canvas_.SetFont(font);
}

void CopyingPrinter::Canvas::ReleaseFont() {
  copy_.ReleaseFont();
  canvas_.ReleaseFont();
}

void CopyingPrinter::Canvas::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  copy_.TextOut(x, y, code);
  canvas_.TextOut(x, y, code);
}

void CopyingPrinter::Canvas::MoveTo(std::int32_t x, std::int32_t y) {
  copy_.MoveTo(x, y);
  canvas_.MoveTo(x, y);
}

void CopyingPrinter::Canvas::LineTo(std::int32_t x, std::int32_t y) {
  copy_.LineTo(x, y);
  canvas_.LineTo(x, y);
}

void CopyingPrinter::Canvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                       std::int32_t y2) {
  copy_.Rectangle(x1, y1, x2, y2);
  canvas_.Rectangle(x1, y1, x2, y2);
}

void CopyingPrinter::Canvas::SetPenColour(platform::Colour colour) {
  copy_.SetPenColour(colour);
  canvas_.SetPenColour(colour);
}

void CopyingPrinter::Canvas::SetPenWidth(std::int32_t width) {
  copy_.SetPenWidth(width);
  canvas_.SetPenWidth(width);
}

void CopyingPrinter::Canvas::SetBrushColour(platform::Colour colour) {
  copy_.SetBrushColour(colour);
  canvas_.SetBrushColour(colour);
}

void CopyingPrinter::Canvas::SetBrushStyle(platform::BrushStyle style) {
  copy_.SetBrushStyle(style);
  canvas_.SetBrushStyle(style);
}

}  // namespace lentar
