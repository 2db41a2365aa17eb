// The sheet that the preview lays a report out on is the one that the printer chosen prints
// on: its page height is the printer's, in either orientation.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "printers/printer_choice.h"

namespace lentar::printers {
namespace {

// Writes the ranges as text so that a case can state them in one string: {2, 3} and {5, 0} give
// "2-3,5-0", and an empty list gives "".
std::string Pages(const platform::PrinterSheet& sheet) {
  std::string pages;
  for (const auto& [first, last] : sheet.pages) {
    if (!pages.empty())
      pages += ',';
    pages += std::to_string(first) + "-" + std::to_string(last);
  }
  return pages;
}

// Each case asks for the sheet and then makes the printer from the same settings and selection, so
// the two are checked against each other and not against fixed measures.
TEST(ChosenPrinterSheet, IsTheSheetOfThePrinterChosen) {
  const std::string directory = ::testing::TempDir();
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string printer;  // chosen in the dialog; empty for none
    platform::Orientation orientation;
    std::string output_file;
    std::string page_ranges;
    int dpi;
    std::string destination;
    std::string pages;  // as first-last, a last page of 0 running to the end
  };
  // The destination is the output file where one is given, else what follows the printer's prefix,
  // so "trace:-" gives "-". The trace case chooses page 2 and still expects no ranges.
  const Case cases[] = {
      {"the PDF printer of the environment",
       {{"LENTAR_PRINTER", "pdf:" + directory}},
       "",
       platform::Orientation::kPortrait,
       "",
       "",
       600,
       directory,
       ""},
      {"the PDF printer at another resolution",
       {{"LENTAR_PRINTER", "pdf:" + directory}, {"LENTAR_DPI", "300"}, {"LENTAR_PAPER", "letter"}},
       "",
       platform::Orientation::kPortrait,
       "",
       "",
       300,
       directory,
       ""},
      {"the PDF printer chosen, a file and pages",
       {},
       "pdf:" + directory,
       platform::Orientation::kLandscape,
       directory + "chosen.pdf",
       "2-3,5-",
       600,
       directory + "chosen.pdf",
       "2-3,5-0"},
      {"the trace printer, which prints every page",
       {{"LENTAR_DPI", "300"}},
       "trace:-",
       platform::Orientation::kLandscape,
       "",
       "2",
       300,
       "-",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrinterSettings settings{[&](const char* name) -> std::optional<std::string> {
                                     const auto found = c.environment.find(name);
                                     if (found == c.environment.end())
                                       return std::nullopt;
                                     return found->second;
                                   },
                                   {},
                                   {}};
    platform::PrinterSelection selection{c.printer, "", c.orientation, {}, {}, c.output_file, {}};
    // An empty text is not a valid list of ranges, so a case without ranges leaves the option out
    // instead of passing it empty.
    if (!c.page_ranges.empty())
      selection.job_options.emplace_back("page-ranges", c.page_ranges);
    // A null selection stands for a job without a dialog: the printer then comes from
    // LENTAR_PRINTER and the sheet is expected in portrait.
    const platform::PrinterSelection* chosen = c.printer.empty() ? nullptr : &selection;
    const platform::PrinterSheet sheet = ChosenPrinterSheet(settings, "job.spl", chosen);
    EXPECT_EQ(sheet.setup.dpi, c.dpi);
    EXPECT_EQ(sheet.destination, c.destination);
    EXPECT_EQ(Pages(sheet), c.pages);
    EXPECT_EQ(sheet.orientation, c.orientation);
    const auto printer = ChoosePrinter(settings, "job.spl", chosen);
    // The sheet's printable sides are those of the upright paper, also when its own orientation is
    // landscape. The page height must therefore equal the printable height in portrait and the
    // printable width once the printer is turned.
    printer->SetOrientation(platform::Orientation::kPortrait);
    EXPECT_EQ(printer->PageHeight(), sheet.printable_height);
    printer->SetOrientation(platform::Orientation::kLandscape);
    EXPECT_EQ(printer->PageHeight(), sheet.printable_width);
  }
}

// The lookup finds no variable, so each refusal comes from the selection alone: a prefix that
// names no printer, then a PDF printer without a directory.
TEST(ChosenPrinterSheet, RefusesWhatThePrinterRefuses) {
  const PrinterSettings settings{[](const char*) { return std::nullopt; }, {}, {}};
  for (const char* printer : {"nothing:x", "pdf:"}) {
    SCOPED_TRACE(printer);
    const platform::PrinterSelection chosen{printer, "", {}, {}, {}, "", {}};
    EXPECT_THROW(ChosenPrinterSheet(settings, "job.spl", &chosen), platform::PrinterError);
  }
  // Here the printer has its directory and the range is at fault, as it ends before it starts. The
  // sheet must refuse it at once and not fall back to every page.
  const platform::PrinterSelection pages{"pdf:/tmp", "", {}, {}, {{"page-ranges", "3-1"}}, "", {}};
  EXPECT_THROW(ChosenPrinterSheet(settings, "job.spl", &pages), platform::PrinterError);
}

}  // namespace
}  // namespace lentar::printers
