/*
 * Follows the printing calls of a report while recording the document, page and canvas choices in
 * a State from which printing can be taken up again. LayOut and Draw set the mode and the canvas,
 * so one of them must come before printing: the first records pages and measures marks against the
 * printable area, the second lets marks through on one page only. Font, pen and brush choices
 * reach the canvas on every page, since the drawn page may rely on ones made earlier.
 */
#include "job/preview_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace lentar::job {

PreviewPrinter::PreviewPrinter(platform::PrinterSheet sheet, std::function<void()> page_begins)
    : sheet_(std::move(sheet)), page_begins_(std::move(page_begins)) {}

void PreviewPrinter::LayOut(platform::Canvas& canvas, std::vector<platform::PreviewPage>& pages) {
  ForwardTo(canvas);
  pages_ = &pages;
  // Pages count from 1, so 0 matches none once a page has begun, and nothing is drawn.
  drawn_ = 0;
  state_ = State{};
  state_.document.SetOrientation(sheet_.orientation);
  Replay();
}

void PreviewPrinter::Draw(platform::Canvas& canvas, int ordinal, const State& state) {
  ForwardTo(canvas);
  pages_ = nullptr;
  drawn_ = ordinal;
  state_ = state;
  Replay();
}

void PreviewPrinter::Replay() {
  const CanvasChoices& choices = state_.canvas;
  // These have to be the base class's calls: this class's own SetPointFont would set current to
  // kPoints in the very state that choices refers to, and the made font tested for next would be
  // lost. The point font goes first so that a made font, given after it, is the one in force.
  if (choices.has_point_font)
    ForwardingCanvas::SetPointFont(choices.point_face, choices.points);
  if (choices.current == CanvasChoices::Font::kMade)
    ForwardingCanvas::SetFont(choices.font);
  else if (choices.current == CanvasChoices::Font::kNone)
    ForwardingCanvas::ReleaseFont();
  const platform::CanvasState& pen = choices.pen_and_brush;
  ForwardingCanvas::SetPenColour(pen.pen_colour);
  ForwardingCanvas::SetPenWidth(pen.pen_width);
  ForwardingCanvas::SetBrushColour(pen.brush_colour);
  ForwardingCanvas::SetBrushStyle(pen.brush_style);
  ForwardingCanvas::MoveTo(pen.x, pen.y);
}

void PreviewPrinter::BeginDoc() {
  state_.document.Begin();
  ++state_.documents;
  // BeginPage makes this 1 while the ordinal runs on: after a document of two pages, the next
  // begins with number 1 and ordinal 3.
  state_.page_in_document = 0;
  BeginPage();
}

void PreviewPrinter::NewPage() {
  state_.document.RequirePrinting();
  BeginPage();
}

void PreviewPrinter::BeginPage() {
  if (pages_ != nullptr)
    page_begins_();
  ++state_.pages;
  ++state_.page_in_document;
  if (pages_ != nullptr) {
    pages_->push_back({.orientation = state_.document.orientation(),
                       .document = state_.documents,
                       .number = state_.page_in_document,
                       .ordinal = state_.pages,
                       .overflow = {}});
  }
}

void PreviewPrinter::EndDoc() {
  state_.document.End();
}

void PreviewPrinter::SetOrientation(platform::Orientation orientation) {
  state_.document.SetOrientation(orientation);
}

std::int32_t PreviewPrinter::PageHeight() const {
  // Landscape swaps the sheet's sides: a printable area 4800 wide and 6800 high gives a page
  // height of 4800.
  return !state_.document.landscape() ? sheet_.printable_height : sheet_.printable_width;
}

void PreviewPrinter::Reach(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  if (pages_ == nullptr || pages_->empty())
    return;
  const bool portrait = !state_.document.landscape();
  const std::int64_t width = portrait ? sheet_.printable_width : sheet_.printable_height;
  const std::int64_t height = portrait ? sheet_.printable_height : sheet_.printable_width;
  platform::Overflow& overflow = pages_->back().overflow;
  // A flag stays set once a mark on the page has set it. The edge itself is inside: with a width
  // of 4800, a box reaching 4800 fits and one reaching 4801 sets right.
  overflow.left = overflow.left || std::min(x1, x2) < 0;
  overflow.top = overflow.top || std::min(y1, y2) < 0;
  overflow.right = overflow.right || std::max(x1, x2) > width;
  overflow.bottom = overflow.bottom || std::max(y1, y2) > height;
}

void PreviewPrinter::SetPointFont(std::string_view face, int points) {
  CanvasChoices& choices = state_.canvas;
  choices.has_point_font = true;
  choices.point_face = face;
  choices.points = points;
  choices.current = CanvasChoices::Font::kPoints;
  ForwardingCanvas::SetPointFont(face, points);
}

void PreviewPrinter::SetFont(const platform::LogFont& font) {
  state_.canvas.font = font;
  state_.canvas.current = CanvasChoices::Font::kMade;
  ForwardingCanvas::SetFont(font);
}

void PreviewPrinter::ReleaseFont() {
  state_.canvas.current = CanvasChoices::Font::kNone;
  ForwardingCanvas::ReleaseFont();
}

void PreviewPrinter::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  state_.document.RequirePrinting();
  if (pages_ != nullptr) {
    // The character's cell: its advance, and the height of the font, whose em is the line.
    const char character = static_cast<char>(code);
    const CanvasChoices& choices = state_.canvas;
    // A made font's height may be negative, so -50 counts as 50; widening first keeps abs from
    // overflowing. Otherwise, 10 points at 600 pixels per inch give 83.3, rounded to 83. After
    // ReleaseFont the last point size still counts.
    const std::int64_t height =
        choices.current == CanvasChoices::Font::kMade
            ? std::abs(std::int64_t{choices.font.lfHeight})
            : std::llround(static_cast<double>(choices.points) * FontPixelsPerInch() / 72);
    Reach(x, y, std::int64_t{x} + TextWidth(std::string_view(&character, 1)), y + height);
  }
  if (Drawing())
    ForwardingCanvas::TextOut(x, y, code);
}

void PreviewPrinter::MoveTo(std::int32_t x, std::int32_t y) {
  state_.canvas.pen_and_brush.x = x;
  state_.canvas.pen_and_brush.y = y;
  ForwardingCanvas::MoveTo(x, y);
}

void PreviewPrinter::LineTo(std::int32_t x, std::int32_t y) {
  state_.document.RequirePrinting();
  // The line starts at the recorded position, so it is measured before that position is replaced
  // by its end.
  Reach(state_.canvas.pen_and_brush.x, state_.canvas.pen_and_brush.y, x, y);
  state_.canvas.pen_and_brush.x = x;
  state_.canvas.pen_and_brush.y = y;
  // The canvas's position follows the lines that are not drawn.
  if (Drawing())
    ForwardingCanvas::LineTo(x, y);
  else
    ForwardingCanvas::MoveTo(x, y);
}

void PreviewPrinter::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  state_.document.RequirePrinting();
  Reach(x1, y1, x2, y2);
  if (Drawing())
    ForwardingCanvas::Rectangle(x1, y1, x2, y2);
}

void PreviewPrinter::SetPenColour(platform::Colour colour) {
  state_.canvas.pen_and_brush.pen_colour = colour;
  ForwardingCanvas::SetPenColour(colour);
}

void PreviewPrinter::SetPenWidth(std::int32_t width) {
  state_.canvas.pen_and_brush.pen_width = width;
  ForwardingCanvas::SetPenWidth(width);
}

void PreviewPrinter::SetBrushColour(platform::Colour colour) {
  state_.canvas.pen_and_brush.brush_colour = colour;
  ForwardingCanvas::SetBrushColour(colour);
}

void PreviewPrinter::SetBrushStyle(platform::BrushStyle style) {
  state_.canvas.pen_and_brush.brush_style = style;
  ForwardingCanvas::SetBrushStyle(style);
}

}  // namespace lentar::job
