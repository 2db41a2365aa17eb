#include "backends/common/page_shapes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lentar::backends::common {
namespace {

enum class Direction { kHorizontal, kVertical, kOblique };

Direction DirectionOf(const Segment& s) {
  if (s.y1 == s.y2)
    return Direction::kHorizontal;
  return s.x1 == s.x2 ? Direction::kVertical : Direction::kOblique;
}

}  // namespace

void PageShapes::AddLine(const CanvasState& state, std::int32_t x1, std::int32_t y1,
                         std::int32_t x2, std::int32_t y2) {
  if (state.pen_colour == platform::Colour::kBlack && (x1 != x2 || y1 != y2))
    segments_.push_back({std::max(state.pen_width, 1), x1, y1, x2, y2});
}

void PageShapes::AddRectangle(const CanvasState& state, std::int32_t x1, std::int32_t y1,
                              std::int32_t x2, std::int32_t y2) {
  if (state.brush_colour == platform::Colour::kBlack &&
      state.brush_style != platform::BrushStyle::kClear) {
    AddBox(state.brush_style,
           {static_cast<double>(std::min(x1, x2)), static_cast<double>(std::min(y1, y2)),
            static_cast<double>(std::max(x1, x2)), static_cast<double>(std::max(y1, y2))});
  }
  if (state.pen_colour == platform::Colour::kBlack) {
    const std::int32_t width = std::max(state.pen_width, 1);
    segments_.push_back({width, x1, y1, x2, y1});
    segments_.push_back({width, x2, y1, x2, y2});
    segments_.push_back({width, x1, y2, x2, y2});
    segments_.push_back({width, x1, y1, x1, y2});
  }
}

void PageShapes::AddBox(platform::BrushStyle style, const Box& box) {
  auto& boxes = Boxes(style);
  if (!boxes.empty() && boxes.back().y1 == box.y1 && boxes.back().y2 == box.y2 &&
      std::abs(boxes.back().x2 - box.x1) < 0.5) {
    boxes.back().x2 = std::max(boxes.back().x2, box.x2);
  } else {
    boxes.push_back(box);
  }
}

std::vector<Segment> PageShapes::TakeSegments() {
  // Orient every piece left to right or top to bottom, then sort the pieces of one pen on
  // one horizontal (vertical) by where they start: touching and overlapping ones follow
  // each other and melt into one.
  for (Segment& s : segments_) {
    if (std::tie(s.x1, s.y1) > std::tie(s.x2, s.y2)) {
      std::swap(s.x1, s.x2);
      std::swap(s.y1, s.y2);
    }
  }
  const auto key = [](const Segment& s) {
    const Direction direction = DirectionOf(s);
    return direction == Direction::kVertical ? std::tuple(s.width, direction, s.x1, s.y1, s.y2)
                                             : std::tuple(s.width, direction, s.y1, s.x1, s.x2);
  };
  std::sort(segments_.begin(), segments_.end(),
            [&](const Segment& a, const Segment& b) { return key(a) < key(b); });
  std::vector<Segment> merged;
  merged.reserve(segments_.size());
  for (const Segment& s : segments_) {
    if (!merged.empty()) {
      Segment& last = merged.back();
      const Direction direction = DirectionOf(s);
      if (last.width == s.width && direction != Direction::kOblique &&
          DirectionOf(last) == direction) {
        if (direction == Direction::kHorizontal && last.y1 == s.y1 && s.x1 <= last.x2) {
          last.x2 = std::max(last.x2, s.x2);
          continue;
        }
        if (direction == Direction::kVertical && last.x1 == s.x1 && s.y1 <= last.y2) {
          last.y2 = std::max(last.y2, s.y2);
          continue;
        }
      }
    }
    merged.push_back(s);
  }
  segments_.clear();
  return merged;
}

void PageShapes::Clear() {
  segments_.clear();
  for (auto& boxes : fills_)
    boxes.clear();
}

}  // namespace lentar::backends::common
