// What every printer refuses outside the state that it needs, with the texts of
// platform::DocumentState: the checks that a printer's test runs on fresh printers of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/printer.h"

namespace lentar::testing {

struct DocumentCheck {
  const char* name;
  std::function<void(platform::Printer&, platform::Canvas&)> operation;
  const char* error;
};

inline std::vector<DocumentCheck> DocumentChecks() {
  using platform::Canvas;
  using platform::Printer;
  static constexpr char kNotPrinting[] = "Printer is not currently printing";
  return {
      {"text", [](Printer&, Canvas& c) { c.TextOut(0, 0, 65); }, kNotPrinting},
      {"a line", [](Printer&, Canvas& c) { c.LineTo(1, 1); }, kNotPrinting},
      {"a rectangle", [](Printer&, Canvas& c) { c.Rectangle(0, 0, 1, 1); }, kNotPrinting},
      {"a new page", [](Printer& p, Canvas&) { p.NewPage(); }, kNotPrinting},
      {"the end of a document", [](Printer& p, Canvas&) { p.EndDoc(); }, kNotPrinting},
      {"a second document",
       [](Printer& p, Canvas&) {
         p.BeginDoc();
         p.BeginDoc();
       },
       "Printing in progress"},
      {"turning the paper in a document",
       [](Printer& p, Canvas&) {
         p.BeginDoc();
         p.SetOrientation(platform::Orientation::kLandscape);
       },
       "Cannot change the orientation while printing"},
  };
}

// Runs `check` on `printer`, a fresh one, and expects it to be refused with its error.
inline void ExpectRefused(const DocumentCheck& check, platform::Printer& printer) {
  SCOPED_TRACE(check.name);
  try {
    check.operation(printer, printer.GetCanvas());
    ADD_FAILURE() << "no error";
  } catch (const platform::PrinterError& error) {
    EXPECT_STREQ(error.what(), check.error);
  }
}

}  // namespace lentar::testing
