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

// The piece from left to right, or from top to bottom.
Segment Oriented(Segment s) {
  if (std::tie(s.x1, s.y1) > std::tie(s.x2, s.y2)) {
    std::swap(s.x1, s.x2);
    std::swap(s.y1, s.y2);
  }
  return s;
}

// Joins `s` into `into` when both are of one pen on one horizontal or vertical and touch or
// overlap there; both oriented.
bool Join(Segment& into, const Segment& s) {
  if (into.width != s.width)
    return false;
  const Direction direction = DirectionOf(s);
  if (direction == Direction::kOblique || DirectionOf(into) != direction)
    return false;
  if (direction == Direction::kHorizontal) {
    if (into.y1 != s.y1 || s.x1 > into.x2 || into.x1 > s.x2)
      return false;
    into.x1 = std::min(into.x1, s.x1);
    into.x2 = std::max(into.x2, s.x2);
  } else {
    if (into.x1 != s.x1 || s.y1 > into.y2 || into.y1 > s.y2)
      return false;
    into.y1 = std::min(into.y1, s.y1);
    into.y2 = std::max(into.y2, s.y2);
  }
  return true;
}

// A signed coordinate as an unsigned one of the same order.
std::uint64_t Ordered(std::int32_t value) {
  return static_cast<std::uint32_t>(value) ^ 0x80000000u;
}

// What the pieces are sorted by, as two words compared in turn: the pen, the horizontal
// (vertical) they lie on, their direction and where they start. The pieces of one pen on
// one line then follow each other by their starts, and those that touch melt into one.
struct SortKey {
  std::uint64_t high;
  std::uint64_t low;
  std::size_t index;

  explicit SortKey(const Segment& s, std::size_t at) : index(at) {
    const Direction direction = DirectionOf(s);
    const bool vertical = direction == Direction::kVertical;
    // A pen is at least one pixel wide, so that its width fits 31 bits.
    high = static_cast<std::uint64_t>(s.width) << 32 | Ordered(vertical ? s.x1 : s.y1);
    low = static_cast<std::uint64_t>(direction) << 32 | Ordered(vertical ? s.y1 : s.x1);
  }
  friend bool operator<(const SortKey& a, const SortKey& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};

}  // namespace

void PageShapes::AddLine(const CanvasState& state, std::int32_t x1, std::int32_t y1,
                         std::int32_t x2, std::int32_t y2) {
  if (state.pen_colour == platform::Colour::kBlack && (x1 != x2 || y1 != y2))
    AddSegment({std::max(state.pen_width, 1), x1, y1, x2, y2});
}

void PageShapes::AddSegment(const Segment& segment) {
  // A rule drawn cell by cell continues the piece before it.
  const Segment s = Oriented(segment);
  if (segments_.empty() || !Join(segments_.back(), s))
    segments_.push_back(s);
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
    AddSegment({width, x1, y1, x2, y1});
    AddSegment({width, x2, y1, x2, y2});
    AddSegment({width, x1, y2, x2, y2});
    AddSegment({width, x1, y1, x1, y2});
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
  std::vector<SortKey> keys;
  keys.reserve(segments_.size());
  for (std::size_t i = 0; i < segments_.size(); ++i)
    keys.emplace_back(segments_[i], i);
  std::sort(keys.begin(), keys.end());
  std::vector<Segment> merged;
  merged.reserve(segments_.size());
  for (const SortKey& key : keys) {
    const Segment& s = segments_[key.index];
    if (merged.empty() || !Join(merged.back(), s))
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
