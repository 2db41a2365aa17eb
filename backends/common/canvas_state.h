// The drawing state that every canvas keeps between its calls, the pen, the brush and the
// current position (platform::CanvasState), and the canvas that keeps it.
#pragma once

#include <cstdint>

#include "platform/printer.h"

namespace lentar::backends::common {

using CanvasState = platform::CanvasState;

// A canvas that keeps its pen, brush and position in a CanvasState. A back end draws a line
// from the current position in DrawLine, and hears of a changed pen or brush in PenChanged
// and BrushChanged when it keeps objects of its own for them.
class StatefulCanvas : public platform::Canvas {
 public:
  void MoveTo(std::int32_t x, std::int32_t y) final {
    state_.x = x;
    state_.y = y;
  }
  // Draws from the current position, which then moves to (x, y); a line that cannot be
  // drawn leaves the position where it was.
  void LineTo(std::int32_t x, std::int32_t y) final {
    DrawLine(state_.x, state_.y, x, y);
    MoveTo(x, y);
  }
  void SetPenColour(platform::Colour colour) final {
    state_.pen_colour = colour;
    PenChanged();
  }
  void SetPenWidth(std::int32_t width) final {
    state_.pen_width = width;
    PenChanged();
  }
  void SetBrushColour(platform::Colour colour) final {
    state_.brush_colour = colour;
    BrushChanged();
  }
  void SetBrushStyle(platform::BrushStyle style) final {
    state_.brush_style = style;
    BrushChanged();
  }

 protected:
  const CanvasState& state() const { return state_; }

  virtual void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
  virtual void PenChanged() {}
  virtual void BrushChanged() {}

 private:
  CanvasState state_;
};

}  // namespace lentar::backends::common
