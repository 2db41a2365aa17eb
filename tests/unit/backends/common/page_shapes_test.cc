/*
 * Feeds lines to PageShapes through AddLine, takes them back with TakeSegments and checks which of
 * them became one stroke. The pen's width travels in the CanvasState, so it is set before each
 * line is added. Each case has its own state and shapes, so nothing carries over from one to the
 * next.
 */
#include "backends/common/page_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace lentar::backends::common {
namespace {

// The tuple holds references into the segment, so it is compared at once and not stored. Width
// comes first, so sorting by it also keeps the pens apart.
auto Tied(const Segment& s) {
  return std::tie(s.width, s.x1, s.y1, s.x2, s.y2);
}

// The pieces drawn join into the fewest strokes, whatever order they come in; the strokes
// come ordered by pen width.
TEST(PageShapes, JoinsThePiecesOfOnePenThatTouchOnOneLine) {
  struct Line {
    std::int32_t width, x1, y1, x2, y2;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<Segment> strokes;  // in any order within a width
  };
  // Pieces join when they share an end or overlap: 10 to 30, 0 to 12 and 25 to 40 on y 5 give 0 to
  // 40. A single unit between them, from 10 to 11, keeps them apart.
  const Case cases[] = {
      {"a rule drawn cell by cell",
       {{1, 0, 10, 5, 10}, {1, 5, 10, 10, 10}, {1, 10, 10, 15, 10}},
       {{1, 0, 10, 15, 10}}},
      {"a vertical drawn row by row between the rows' rules",
       {{1, 20, 0, 20, 10},
        {1, 0, 10, 40, 10},
        {1, 20, 10, 20, 20},
        {1, 0, 20, 40, 20},
        {1, 20, 20, 20, 30}},
       {{1, 20, 0, 20, 30}, {1, 0, 10, 40, 10}, {1, 0, 20, 40, 20}}},
      {"pieces drawn backwards and overlapping",
       {{1, 30, 5, 10, 5}, {1, 0, 5, 12, 5}, {1, 25, 5, 40, 5}},
       {{1, 0, 5, 40, 5}}},
      {"a gap, another line, another pen stay apart",
       {{1, 0, 0, 10, 0}, {1, 11, 0, 20, 0}, {1, 0, 1, 10, 1}, {2, 10, 0, 20, 0}},
       {{1, 0, 0, 10, 0}, {1, 11, 0, 20, 0}, {1, 0, 1, 10, 1}, {2, 10, 0, 20, 0}}},
      {"oblique pieces are never joined",
       {{1, 0, 0, 10, 10}, {1, 10, 10, 20, 20}},
       {{1, 0, 0, 10, 10}, {1, 10, 10, 20, 20}}},
      {"negative coordinates",
       {{1, -30, -5, -20, -5}, {1, -20, -5, 5, -5}, {1, -3, -40, -3, -30}, {1, -3, -30, -3, 7}},
       {{1, -30, -5, 5, -5}, {1, -3, -40, -3, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasState state;
    state.pen_colour = platform::Colour::kBlack;
    PageShapes shapes;
    for (const Line& line : c.lines) {
      state.pen_width = line.width;
      shapes.AddLine(state, line.x1, line.y1, line.x2, line.y2);
    }
    std::vector<Segment> strokes = shapes.TakeSegments();
    // Checked before the sort below, which would put any result in order by width.
    EXPECT_TRUE(
        std::is_sorted(strokes.begin(), strokes.end(),
                       [](const Segment& a, const Segment& b) { return a.width < b.width; }));
    std::vector<Segment> expected = c.strokes;
    const auto by_value = [](const Segment& a, const Segment& b) { return Tied(a) < Tied(b); };
    std::sort(strokes.begin(), strokes.end(), by_value);
    std::sort(expected.begin(), expected.end(), by_value);
    ASSERT_EQ(strokes.size(), expected.size());
    for (std::size_t i = 0; i < strokes.size(); ++i)
      EXPECT_EQ(Tied(strokes[i]), Tied(expected[i])) << i;
    // Taking the strokes also empties the shapes, so a second call gives none.
    EXPECT_TRUE(shapes.TakeSegments().empty());
  }
}

}  // namespace
}  // namespace lentar::backends::common
