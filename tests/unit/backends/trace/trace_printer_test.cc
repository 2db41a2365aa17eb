/*
 * Runs short drawing scripts against a printer that writes its operations as text, and compares
 * that text whole, so a line too many fails as surely as one missing. Each script gets a
 * TraceCapture of its own: pen, brush, font and page state start from their defaults, and nothing
 * carries over from the case before. The same capture serves to check measured text widths and the
 * refusal of calls made in the wrong state.
 */
#include "backends/trace/trace_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/document_checks.h"
#include "tests/support/trace_capture.h"

namespace lentar::platform {
namespace {

using testing::TraceCapture;

TEST(TracePrinter, WritesALineForEveryOperationThatPrints) {
  struct Case {
    const char* name;
    std::function<void(Printer&, Canvas&)> operations;
    std::string trace;
  };
  const Case cases[] = {
      {"a document",
       [](Printer& p, Canvas&) {
         p.BeginDoc();
         p.NewPage();
         p.EndDoc();
       },
       "begin portrait 4961x7016 dpi=600\npage\nend\n"},
      {"a landscape document",
       [](Printer& p, Canvas&) {
         p.SetOrientation(Orientation::kLandscape);
         // Without an EndDoc the trace stops at the begin line; the orientation set before it has
         // swapped the two page sizes.
         p.BeginDoc();
       },
       "begin landscape 7016x4961 dpi=600\n"},
      {"text in the measuring font and in a made one",
       [](Printer& p, Canvas& c) {
         p.BeginDoc();
         // Choosing a font writes nothing by itself; it shows as font=measure in the next text
         // line.
         c.SetPointFont("Courier New", 12);
         c.TextOut(-1, 2, 65);
         c.SetFont({.lfHeight = -100, .lfWidth = -58, .lfWeight = 700, .lfItalic = 1});
         c.TextOut(3, 4, 200);
       },
       "begin portrait 4961x7016 dpi=600\ntext -1 2 65 font=measure\n"
       "text 3 4 200 font=-100,-58,700,1,0\n"},
      {"lines go on from where the last one ended",
       [](Printer& p, Canvas& c) {
         p.BeginDoc();
         c.SetPenWidth(4);
         c.MoveTo(1, 2);
         // MoveTo leaves no line in the trace but gives LineTo its start; the second LineTo then
         // starts at 3 4, where the first ended.
         c.LineTo(3, 4);
         c.SetPenColour(Colour::kNone);
         c.LineTo(5, 6);
       },
       "begin portrait 4961x7016 dpi=600\nline 1 2 3 4 pen=black,4\nline 3 4 5 6 pen=none,4\n"},
      {"rectangles with the brush and the pen",
       [](Printer& p, Canvas& c) {
         p.BeginDoc();
         c.SetBrushStyle(BrushStyle::kDiagCross);
         c.SetBrushColour(Colour::kNone);
         c.Rectangle(1, 2, 3, 4);
         c.SetBrushStyle(BrushStyle::kBDiagonal);
         c.SetBrushColour(Colour::kBlack);
         c.SetPenWidth(8);
         c.Rectangle(5, 6, 7, 8);
       },
       "begin portrait 4961x7016 dpi=600\nrect 1 2 3 4 brush=diagcross,none pen=black,1\n"
       "rect 5 6 7 8 brush=bdiagonal,black pen=black,8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture capture;
    c.operations(capture.printer(), capture.printer().GetCanvas());
    EXPECT_EQ(capture.Text(), c.trace);
  }
}

TEST(TracePrinter, MeasuresAFixedPitchFont) {
  struct Case {
    int dpi;
    int points;
    int width;  // of ten characters
  };
  // The width of a character is a whole number of pixels before it is multiplied by ten. At 387
  // dpi, 12 points are 64.5 pixels, and six tenths of that is 38.7; the cell is 38, so ten make
  // 380 and not 387.
  const Case cases[] = {{600, 12, 600}, {300, 12, 300}, {387, 12, 380}, {600, 10, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, " << c.points << " points");
    TraceCapture capture({.dpi = c.dpi});
    Canvas& canvas = capture.printer().GetCanvas();
    canvas.SetPointFont("Courier New", c.points);
    EXPECT_EQ(canvas.TextWidth("MMMMMMMMMM"), c.width);
    EXPECT_EQ(canvas.FontPixelsPerInch(), c.dpi);
  }
}

TEST(TracePrinter, RefusesOperationsOutsideTheirState) {
  for (const testing::DocumentCheck& check : testing::DocumentChecks()) {
    TraceCapture capture;
    testing::ExpectRefused(check, capture.printer());
  }
}

}  // namespace
}  // namespace lentar::platform
