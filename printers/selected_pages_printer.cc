/*
 * Parses page ranges and wraps a printer so that only the pages in them reach it. BeginDoc and
 * NewPage count every page in page_ and let EnterPage decide whether it is shown; the canvas
 * consults that decision before it draws. The wrapped printer's document starts at the first shown
 * page, which begun_ records, so EndDoc and AbandonDoc leave the printer alone when no page was
 * shown.
 */
#include "printers/selected_pages_printer.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace lentar::printers {
namespace {

// The whole of `text` as a page number from 1; 0 for an empty text; nullopt otherwise.
std::optional<int> PageNumber(std::string_view text) {
  if (text.empty())
    return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<PageRanges> ParsePageRanges(std::string_view text) {
  PageRanges ranges;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view range = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const auto dash = range.find('-');
    const auto first = PageNumber(range.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : PageNumber(range.substr(dash + 1));
    // "1-3,5,7-" becomes {1,3}, {5,5}, {7,0}. A first page of 0 comes from an empty text, as in
    // "-3", and is refused; a last page of 0 is an open end and so is exempt from the order test
    // that refuses "5-3".
    if (!first || !last || *first == 0 || (*last != 0 && *last < *first))
      return std::nullopt;
    ranges.emplace_back(*first, *last);
  }
  if (ranges.empty())
    return std::nullopt;
  return ranges;
}

std::optional<PageRanges> ChosenPageRanges(const platform::PrinterSelection* chosen) {
  if (chosen == nullptr)
    return std::nullopt;
  // The first "page-ranges" option decides; later ones are not looked at.
  for (const auto& [name, value] : chosen->job_options) {
    if (name != "page-ranges")
      continue;
    auto pages = ParsePageRanges(value);
    if (!pages)
      throw platform::PrinterError("invalid pages \"" + value + "\"");
    return pages;
  }
  return std::nullopt;
}

std::unique_ptr<platform::Printer> WithChosenPages(const platform::PrinterSelection* chosen,
                                                   std::unique_ptr<platform::Printer> printer) {
  auto pages = ChosenPageRanges(chosen);
  if (!pages)
    return printer;
  return std::make_unique<SelectedPagesPrinter>(std::move(printer), std::move(*pages));
}

// GetCanvas is called by its base class name because the override would return canvas_, which is
// still being constructed here.
SelectedPagesPrinter::SelectedPagesPrinter(std::unique_ptr<platform::Printer> printer,
                                           PageRanges pages)
    : ForwardingPrinter(std::move(printer)),
      pages_(std::move(pages)),
      canvas_(*this, ForwardingPrinter::GetCanvas()) {}

void SelectedPagesPrinter::BeginDoc() {
  document_.Begin([this] {
    begun_ = false;
    page_ = 1;
    EnterPage();
  });
}

void SelectedPagesPrinter::NewPage() {
  document_.RequirePrinting();
  ++page_;
  EnterPage();
}

void SelectedPagesPrinter::EndDoc() {
  document_.End();
  shown_ = false;
  if (begun_)
    printer().EndDoc();
}

void SelectedPagesPrinter::AbandonDoc() {
  document_.Abandon();
  shown_ = false;
  // The printer is asked as well, because begun_ stays true even if it no longer has a document
  // open.
  if (begun_ && printer().Printing())
    printer().AbandonDoc();
}

void SelectedPagesPrinter::SetOrientation(platform::Orientation orientation) {
  document_.SetOrientation(orientation);
  printer().SetOrientation(orientation);
}

void SelectedPagesPrinter::EnterPage() {
  shown_ = std::any_of(pages_.begin(), pages_.end(), [this](const auto& range) {
    return page_ >= range.first && (range.second == 0 || page_ <= range.second);
  });
  if (!shown_)
    return;
  try {
    // With pages 2-3 chosen, page 1 returns above, page 2 calls BeginDoc and page 3 NewPage.
    if (begun_)
      printer().NewPage();
    else
      printer().BeginDoc();
    begun_ = true;
  } catch (const platform::PrinterError&) {
    document_.Abandon();
    throw;
  }
}

void SelectedPagesPrinter::Canvas::TextOut(std::int32_t x, std::int32_t y, std::uint8_t code) {
  if (Shows())
    ForwardingCanvas::TextOut(x, y, code);
}

// A line left out still moves the position, so that a LineTo after it starts from the same point
// as if it had been drawn.
void SelectedPagesPrinter::Canvas::LineTo(std::int32_t x, std::int32_t y) {
  if (Shows())
    ForwardingCanvas::LineTo(x, y);
  else
    ForwardingCanvas::MoveTo(x, y);
}

void SelectedPagesPrinter::Canvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                             std::int32_t y2) {
  if (Shows())
    ForwardingCanvas::Rectangle(x1, y1, x2, y2);
}

}  // namespace lentar::printers
