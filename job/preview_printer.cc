/*
 * Acts as printer and canvas in one, recording each canvas setting in state_ while passing it on
 * to the preview's canvas. LayOut sets pages_, and the calls that follow add pages and mark their
 * overflow; Draw clears pages_ and sets drawn_, and text, lines and rectangles then reach the
 * canvas on that page alone. One of the two has to be called before printing starts, because the
 * other methods use canvas_ without testing it. A copy of state_ is enough for a later Draw to go
 * on from the same point.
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
  canvas_ = &canvas;
  pages_ = &pages;
  // No page matches 0: text and shapes need an open document, and opening one has already raised
  // the page count to at least 1.
  drawn_ = 0;
  state_ = State{};
  state_.orientation = sheet_.orientation;
  Replay();
}

void PreviewPrinter::Draw(platform::Canvas& canvas, int ordinal, const State& state) {
  canvas_ = &canvas;
  // With no page list, page_begins_ is not called and Reach returns at once, so drawing leaves the
  // layout's results unchanged.
  pages_ = nullptr;
  drawn_ = ordinal;
  state_ = state;
  Replay();
}

void PreviewPrinter::Replay() {
  // The point font goes first even when it is not the current one, so that the canvas has it
  // again; the made font or the release after it then settles which font is in force.
  const CanvasChoices& choices = state_.canvas;
  if (choices.has_point_font)
    canvas_->SetPointFont(choices.point_face, choices.points);
  if (choices.current == CanvasChoices::Font::kMade)
    canvas_->SetFont(choices.font);
  else if (choices.current == CanvasChoices::Font::kNone)
    canvas_->ReleaseFont();
  const platform::CanvasState& pen = choices.pen_and_brush;
  canvas_->SetPenColour(pen.pen_colour);
  canvas_->SetPenWidth(pen.pen_width);
  canvas_->SetBrushColour(pen.brush_colour);
  canvas_->SetBrushStyle(pen.brush_style);
  canvas_->MoveTo(pen.x, pen.y);
}

void PreviewPrinter::BeginDoc() {
  if (state_.printing)
    throw platform::PrinterError("a document is being printed already");
  state_.printing = true;
  ++state_.documents;
  // Only the number within the document restarts. After a document of three pages, the next one's
  // first page has number 1 and ordinal 4.
  state_.page_in_document = 0;
  BeginPage();
}

void PreviewPrinter::NewPage() {
  RequirePrinting();
  BeginPage();
}

void PreviewPrinter::BeginPage() {
  if (pages_ != nullptr)
    page_begins_();
  ++state_.pages;
  ++state_.page_in_document;
  if (pages_ != nullptr) {
    pages_->push_back({.orientation = state_.orientation,
                       .document = state_.documents,
                       .number = state_.page_in_document,
                       .ordinal = state_.pages,
                       .overflow = {}});
  }
}

void PreviewPrinter::EndDoc() {
  RequirePrinting();
  state_.printing = false;
}

// A page's orientation is recorded when it begins, and Reach measures the open page by the current
// one, so the two must not part while a document is open.
void PreviewPrinter::SetOrientation(platform::Orientation orientation) {
  if (state_.printing)
    throw platform::PrinterError("the orientation cannot change while a document is printed");
  state_.orientation = orientation;
}

// The sheet's sizes are those of portrait; landscape swaps them. A printable area 4800 wide and
// 6800 high gives a landscape page height of 4800.
std::int32_t PreviewPrinter::PageHeight() const {
  return state_.orientation == platform::Orientation::kPortrait ? sheet_.printable_height
                                                                : sheet_.printable_width;
}

void PreviewPrinter::RequirePrinting() const {
  if (!state_.printing)
    throw platform::PrinterError("no document is being printed");
}

void PreviewPrinter::Reach(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  if (pages_ == nullptr || pages_->empty())
    return;
  const bool portrait = state_.orientation == platform::Orientation::kPortrait;
  const std::int64_t width = portrait ? sheet_.printable_width : sheet_.printable_height;
  const std::int64_t height = portrait ? sheet_.printable_height : sheet_.printable_width;
  // Calls mark the page begun last, and a flag once set stays set. The corners may come in either
  // order, and a box ending exactly on the edge still fits: at width 4800, text from 4790 with an
  // advance of 20 reaches 4810 and sets right.
  platform::Overflow& overflow = pages_->back().overflow;
  overflow.left = overflow.left || std::min(x1, x2) < 0;
  overflow.top = overflow.top || std::min(y1, y2) < 0;
  overflow.right = overflow.right || std::max(x1, x2) > width;
  overflow.bottom = overflow.bottom || std::max(y1, y2) > height;
}

void PreviewPrinter::SetPointFont(std::string_view face, int points) {
  CanvasChoices& choices = state_.canvas;
  choices.has_point_font = true;
  choices.point_face = face;
  // SetFont and ReleaseFont leave the face and size alone, so Replay can still give them to
  // another canvas.
  choices.points = points;
  choices.current = CanvasChoices::Font::kPoints;
  canvas_->SetPointFont(face, points);
}

void PreviewPrinter::SetFont(const platform::LogFont& font) {
  state_.canvas.font = font;
  state_.canvas.current = CanvasChoices::Font::kMade;
  canvas_->SetFont(font);
}

void PreviewPrinter::ReleaseFont() {
  state_.canvas.current = CanvasChoices::Font::kNone;
  canvas_->ReleaseFont();
}

void PreviewPrinter::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  RequirePrinting();
  if (pages_ != nullptr) {
    // The character's cell: its advance, and the height of the font, whose em is the line.
    const char character = static_cast<char>(code);
    const CanvasChoices& choices = state_.canvas;
    // A made font's height may be negative, so its size is taken, widened first because the lowest
    // 32-bit value has no positive counterpart. Otherwise points become pixels: 10 points at 600
    // per inch give 83.
    const std::int64_t height =
        choices.current == CanvasChoices::Font::kMade
            ? std::abs(std::int64_t{choices.font.lfHeight})
            : std::llround(static_cast<double>(choices.points) * FontPixelsPerInch() / 72);
    Reach(x, y, std::int64_t{x} + TextWidth(std::string_view(&character, 1)), y + height);
  }
  if (Drawing())
    canvas_->TextOut(x, y, code);
}

void PreviewPrinter::MoveTo(std::int32_t x, std::int32_t y) {
  state_.canvas.pen_and_brush.x = x;
  state_.canvas.pen_and_brush.y = y;
  canvas_->MoveTo(x, y);
}

void PreviewPrinter::LineTo(std::int32_t x, std::int32_t y) {
  RequirePrinting();
  // The line's start is the recorded position, so this has to come before the new end overwrites
  // it.
  Reach(state_.canvas.pen_and_brush.x, state_.canvas.pen_and_brush.y, x, y);
  state_.canvas.pen_and_brush.x = x;
  state_.canvas.pen_and_brush.y = y;
  // The canvas's position follows the lines that are not drawn.
  if (Drawing())
    canvas_->LineTo(x, y);
  else
    canvas_->MoveTo(x, y);
}

void PreviewPrinter::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  RequirePrinting();
  Reach(x1, y1, x2, y2);
  if (Drawing())
    canvas_->Rectangle(x1, y1, x2, y2);
}

// Pen and brush settings go to the canvas on undrawn pages too; otherwise the drawn page would
// begin with outdated ones.
void PreviewPrinter::SetPenColour(platform::Colour colour) {
  state_.canvas.pen_and_brush.pen_colour = colour;
  canvas_->SetPenColour(colour);
}

void PreviewPrinter::SetPenWidth(std::int32_t width) {
  state_.canvas.pen_and_brush.pen_width = width;
  canvas_->SetPenWidth(width);
}

void PreviewPrinter::SetBrushColour(platform::Colour colour) {
  state_.canvas.pen_and_brush.brush_colour = colour;
  canvas_->SetBrushColour(colour);
}

void PreviewPrinter::SetBrushStyle(platform::BrushStyle style) {
  state_.canvas.pen_and_brush.brush_style = style;
  canvas_->SetBrushStyle(style);
}

}  // namespace lentar::job
