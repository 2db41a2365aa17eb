// The lines and fills of a page, gathered for the printers that draw a page at once: a
// drawing costs them by its operations, so the pieces that can be drawn as one are joined.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/common/canvas_state.h"
#include "platform/printer.h"

namespace lentar::backends::common {

// A straight line piece of a pen `width` pixels wide.
struct Segment {
  std::int32_t width;
  std::int32_t x1, y1, x2, y2;
};

// A rectangle to fill, x1 <= x2 and y1 <= y2.
struct Box {
  double x1, y1, x2, y2;
};

class PageShapes {
 public:
  // A line with the pen of `state`: nothing with the pen of colour none, or of no length.
  void AddLine(const CanvasState& state, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2);
  // A rectangle outlined with the pen of `state` and filled with its brush.
  void AddRectangle(const CanvasState& state, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2);
  // A box filled with the brush `style`. A box that continues the one before it to the
  // right (the next cell of a row of shades, the underline of the next character)
  // lengthens it.
  void AddBox(platform::BrushStyle style, const Box& box);

  // The line pieces gathered, ordered by pen width, with those of one pen that touch or
  // overlap on one horizontal or vertical joined into one, each from left to right or top to
  // bottom; they are forgotten here.
  std::vector<Segment> TakeSegments();
  // The boxes of the brush `style`, which may overlap; the caller clears them once drawn.
  std::vector<Box>& Boxes(platform::BrushStyle style) {
    return fills_[static_cast<std::size_t>(style)];
  }
  // Forgets everything gathered.
  void Clear();

  // The brush styles that have boxes of their own, in the order they are to be drawn.
  static constexpr std::array<platform::BrushStyle, 4> kFilledStyles = {
      platform::BrushStyle::kSolid, platform::BrushStyle::kBDiagonal, platform::BrushStyle::kCross,
      platform::BrushStyle::kDiagCross};

 private:
  // Adds a piece of some length.
  void AddSegment(const Segment& segment);

  std::vector<Segment> segments_;
  std::array<std::vector<Box>, 8> fills_;  // by brush style
};

}  // namespace lentar::backends::common
