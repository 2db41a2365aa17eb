/*
 * Checks the reading of page-range texts and the printer that passes on only the pages in those
 * ranges. The parsed ranges go into a SelectedPagesPrinter wrapped around a trace printer, and the
 * captured trace shows what reached the inner printer. Drawing calls are made for every page,
 * chosen or not, between BeginDoc and EndDoc. Calls out of that order must throw.
 */
#include "printers/selected_pages_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/trace_capture.h"

namespace lentar {
namespace {

TEST(ParsePageRanges, TakesCupsPageRanges) {
  struct Case {
    const char* text;
    bool valid;
    printers::PageRanges ranges;
  };
  // A single page becomes a range of itself, and a last page of 0 marks an open end, so "4-" gives
  // {4, 0}. Page 0 itself is refused.
  const Case cases[] = {
      {"2", true, {{2, 2}}},  {"1-3,5", true, {{1, 3}, {5, 5}}},
      {"4-", true, {{4, 0}}}, {"", false, {}},
      {"0", false, {}},       {"3-2", false, {}},
      {"-2", false, {}},      {"1,,2", false, {}},
      {"a", false, {}},       {"1-2-3", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto ranges = printers::ParsePageRanges(c.text);
    ASSERT_EQ(ranges.has_value(), c.valid);
    if (ranges) {
      EXPECT_EQ(*ranges, c.ranges);
    }
  }
}

// Each page draws a line to its number; the printer gets the chosen pages of every document,
// and no document without one of them. The pen set on the first page holds on all.
TEST(SelectedPagesPrinter, PrintsOnlyTheChosenPagesOfEachDocument) {
  struct Case {
    const char* pages;
    int pages_per_document;
    const char* drawn;  // the pages drawn, a document in brackets
  };
  const Case cases[] = {
      {"2", 3, "[2][2]"},
      {"1,3-", 4, "[134][134]"},
      {"5", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    testing::TraceCapture trace;
    printers::SelectedPagesPrinter printer(trace.NewPrinter(), *printers::ParsePageRanges(c.pages));
    std::string drawn;
    // The second document shows that page counting restarts: were it to run on, its pages would be
    // 4 to 6 in the first case and "2" would draw nothing there.
    for (int document = 0; document < 2; ++document) {
      printer.BeginDoc();
      for (int page = 1; page <= c.pages_per_document; ++page) {
        // BeginDoc already opens page 1, so NewPage is called only from the second page on.
        if (page > 1)
          printer.NewPage();
        if (page == 1)
          printer.GetCanvas().SetPenWidth(7);
        printer.GetCanvas().MoveTo(0, 0);
        printer.GetCanvas().LineTo(page, page);
      }
      // Holds even for "5" with 3 pages, where the inner printer gets no document at all.
      EXPECT_TRUE(printer.Printing());
      printer.EndDoc();
      EXPECT_FALSE(printer.Printing());
    }
    const std::string text = trace.Take();
    for (std::size_t at = 0; at < text.size();) {
      const auto end = text.find('\n', at);
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      // Reduces the trace to brackets and page numbers. The number is the x that the line was
      // drawn to, and a "?" after it shows that the pen width of 7 was lost.
      if (line.starts_with("begin"))
        drawn += "[";
      else if (line.starts_with("end"))
        drawn += "]";
      else if (int page = 0; std::sscanf(line.c_str(), "line 0 0 %d", &page) == 1)
        drawn += std::to_string(page) + (line.ends_with("pen=black,7") ? "" : "?");
    }
    EXPECT_EQ(drawn, c.drawn) << text;
  }
}

TEST(SelectedPagesPrinter, KeepsThePrinterObjectsRules) {
  testing::TraceCapture trace;
  printers::SelectedPagesPrinter printer(trace.NewPrinter(), *printers::ParsePageRanges("2"));
  EXPECT_THROW(printer.NewPage(), platform::PrinterError);
  EXPECT_THROW(printer.EndDoc(), platform::PrinterError);
  EXPECT_THROW(printer.GetCanvas().LineTo(1, 1), platform::PrinterError);
  printer.BeginDoc();
  EXPECT_THROW(printer.BeginDoc(), platform::PrinterError);
  EXPECT_THROW(printer.SetOrientation(platform::Orientation::kLandscape), platform::PrinterError);
  // The refused calls leave the document open, and it can end although its chosen page 2 never
  // came.
  printer.EndDoc();
}

}  // namespace
}  // namespace lentar
