// The canvas of a printer that wraps another: it passes every operation on to the wrapped
// printer's canvas, so that a wrapping printer's canvas overrides only what it changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/printer.h"

namespace lentar::platform {

class ForwardingCanvas : public Canvas {
 public:
  // Passes every operation on to `canvas`. With `copy`, each that draws or sets the font, the
  // pen or the brush goes to `copy` first and then to `canvas`; the questions (the font's
  // resolution, the widths of texts) `canvas` alone answers.
  explicit ForwardingCanvas(Canvas& canvas, Canvas* copy = nullptr)
      : canvas_(&canvas), copy_(copy) {}

  void SetPointFont(std::string_view face, int points) override {
    Forward(&Canvas::SetPointFont, face, points);
  }
  void SetFont(const LogFont& font) override { Forward(&Canvas::SetFont, font); }
  void ReleaseFont() override { Forward(&Canvas::ReleaseFont); }
  int FontPixelsPerInch() const override { return canvas_->FontPixelsPerInch(); }
  int TextWidth(std::string_view text) const override { return canvas_->TextWidth(text); }
  void TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) override {
    Forward(&Canvas::TextOut, x, y, code);
  }
  void MoveTo(std::int32_t x, std::int32_t y) override { Forward(&Canvas::MoveTo, x, y); }
  void LineTo(std::int32_t x, std::int32_t y) override { Forward(&Canvas::LineTo, x, y); }
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    Forward(&Canvas::Rectangle, x1, y1, x2, y2);
  }
  void SetPenColour(Colour colour) override { Forward(&Canvas::SetPenColour, colour); }
  void SetPenWidth(std::int32_t width) override { Forward(&Canvas::SetPenWidth, width); }
  void SetBrushColour(Colour colour) override { Forward(&Canvas::SetBrushColour, colour); }
  void SetBrushStyle(BrushStyle style) override { Forward(&Canvas::SetBrushStyle, style); }

 protected:
  // For a canvas that passes its operations on to one canvas after another: none until
  // ForwardTo names one.
  ForwardingCanvas() = default;
  // Passes the operations from now on to `canvas`.
  void ForwardTo(Canvas& canvas) { canvas_ = &canvas; }

 private:
  // `operation` on the copy, when there is one, then on the canvas.
  template <typename... Parameters, typename... Arguments>
  void Forward(void (Canvas::*operation)(Parameters...), const Arguments&... arguments) {
    if (copy_ != nullptr)
      (copy_->*operation)(arguments...);
    (canvas_->*operation)(arguments...);
  }

  Canvas* canvas_ = nullptr;
  Canvas* copy_ = nullptr;
};

}  // namespace lentar::platform
