// The PDF printer's own writer: the contract of every PDF printer, and what its files hold
// as poppler and qpdf read them.
#include "backends/pdf/pdf_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "backends/pdf/font_cache.h"
#include "backends/pdf/font_locator.h"
#include "tests/support/command_output.h"
#include "tests/support/grey_image.h"
#include "tests/support/pdf_check.h"
#include "tests/support/pdf_printer_contract.h"

namespace lentar::platform {
namespace {

namespace fs = std::filesystem;

std::string CachePath() {
  return ::testing::TempDir() + "lentar-pdf-test-cache/fonts";
}

struct OwnPdf {
  static std::unique_ptr<backends::pdf::PdfPrinter> Make(SinkRecord& record, PageSetup setup = {}) {
    return std::make_unique<backends::pdf::PdfPrinter>(
        setup, std::make_unique<RecordingSink>(record),
        backends::pdf::PdfInformation{"Výkaz 2026", "lentar test"}, CachePath());
  }
};
INSTANTIATE_TYPED_TEST_SUITE_P(Own, PdfPrinterContract, OwnPdf);

class PdfPrinterTest : public ::testing::Test {
 protected:
  ~PdfPrinterTest() override { fs::remove(path_); }

  // The document `n` of the record written to a file, and that file's path.
  const std::string& Saved(std::size_t n = 0) {
    std::ofstream(path_, std::ios::binary) << record_.documents.at(n);
    return path_;
  }
  // What `tool` says of the first document, with `after` following the file's path.
  std::string Run(const std::string& tool, const std::string& after = "") {
    return testing::CommandOutput(tool + " " + testing::ShellQuoted(Saved()) + " " + after);
  }

  SinkRecord record_;
  // Of its own for every test, which ctest runs side by side.
  std::string path_ = ::testing::TempDir() +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
};

LogFont Font(int weight, bool italic, bool underline = false) {
  LogFont font;
  font.lfHeight = -100;
  font.lfWidth = -58;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  const std::string name = "Courier New";
  std::copy(name.begin(), name.end(), font.lfFaceName.begin());
  return font;
}

// Prints `text` (code page 1250) in cells of 58 pixels from (x, y).
void Print(Canvas& canvas, std::int32_t x, std::int32_t y, std::string_view text) {
  for (const char c : text) {
    canvas.TextOut(x, y, static_cast<std::uint8_t>(c));
    x += 58;
  }
}

TEST_F(PdfPrinterTest, PagesOfAnyNumberMakeOneSoundPageTree) {
  // The tree's nodes hold 32 kids: one node, one full, one past it, and three levels.
  for (const int pages : {1, 32, 33, 1025}) {
    SCOPED_TRACE(pages);
    record_ = {};
    auto printer = OwnPdf::Make(record_);
    printer->BeginDoc();
    printer->GetCanvas().SetPointFont("Courier New", 12);
    for (int page = 1; page <= pages; ++page) {
      if (page > 1)
        printer->NewPage();
      Print(printer->GetCanvas(), 0, 0, std::to_string(page));
    }
    printer->EndDoc();
    EXPECT_EQ(testing::QpdfProblems(Saved()), "");
    const std::string info = Run("pdfinfo");
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos)
        << info;
    if (pages == 33) {
      const std::string text =
          testing::CommandOutput("pdftotext -f 33 -l 33 " + testing::ShellQuoted(Saved()) + " -");
      EXPECT_EQ(text, "33\n\n\f");
    }
  }
}

// A report of `pages` pages with every kind of drawing: text in four fonts (the italic one
// first on its last page), blank cells and steps, lines of two pens, and rectangles of every
// brush.
void DrawReport(Printer& printer, int pages) {
  printer.BeginDoc();
  Canvas& canvas = printer.GetCanvas();
  canvas.SetPointFont("Courier New", 12);
  for (int page = 1; page <= pages; ++page) {
    if (page > 1)
      printer.NewPage();
    for (int line = 0; line < 50; ++line) {
      canvas.SetFont(
          Font(line % 3 == 0 ? 700 : 400, page == pages && line % 5 == 0, line % 7 == 0));
      Print(canvas, 0, line * 100, "Strana " + std::to_string(page) + "  luouèký");
      Print(canvas, 1500 + line % 4, line * 100, std::to_string(line * page));
    }
    canvas.SetPenWidth(1 + page % 2);
    canvas.MoveTo(0, 5000);
    canvas.LineTo(3000, 5000);
    canvas.LineTo(3000, 5500);
    canvas.SetPenWidth(4);
    canvas.MoveTo(100, 100);
    canvas.LineTo(100, 4000);
    const BrushStyle styles[] = {BrushStyle::kSolid, BrushStyle::kClear, BrushStyle::kBDiagonal,
                                 BrushStyle::kCross, BrushStyle::kDiagCross};
    for (int i = 0; i < 5; ++i) {
      canvas.SetBrushStyle(styles[i]);
      canvas.Rectangle(i * 400, 5600, i * 400 + 300, 5900 + page);
    }
  }
  printer.EndDoc();
}

// The document without its creation date, which is the clock's.
std::string Undated(const std::string& pdf) {
  return std::regex_replace(pdf, std::regex("D:[0-9]{14}Z"), "D:");
}

TEST_F(PdfPrinterTest, ThePagesWrittenOnThreadsMakeTheFileTheyMakeWrittenByTheCaller) {
  const auto draw = [](backends::pdf::PdfThreads threads) {
    SinkRecord record;
    backends::pdf::PdfPrinter printer(PageSetup{}, std::make_unique<RecordingSink>(record),
                                      backends::pdf::PdfInformation{"t", "p"}, CachePath(),
                                      threads);
    DrawReport(printer, 45);
    return record.documents.at(0);
  };
  const std::string alone = draw({false, 0});
  std::ofstream(path_, std::ios::binary) << alone;
  EXPECT_EQ(testing::QpdfProblems(path_), "");
  EXPECT_EQ(testing::CommandOutput("pdfinfo " + testing::ShellQuoted(path_) + " | grep Pages"),
            "Pages:           45\n");
  for (const backends::pdf::PdfThreads threads :
       {backends::pdf::PdfThreads{true, 0}, backends::pdf::PdfThreads{false, 2},
        backends::pdf::PdfThreads{true, 2}, backends::pdf::PdfThreads{true, 8}}) {
    SCOPED_TRACE(std::to_string(threads.pipelined) + " " + std::to_string(threads.compressors));
    EXPECT_TRUE(Undated(draw(threads)) == Undated(alone));
  }
}

TEST_F(PdfPrinterTest, AFailureOfAPageWrittenOnTheThreadAbandonsTheDocument) {
  // The first page's writes fail on the thread while the next pages are drawn.
  for (const int failing : {1, 20}) {
    SCOPED_TRACE(failing);
    record_ = {};
    record_.fail_from_page = failing;
    auto printer = OwnPdf::Make(record_);
    EXPECT_THROW(DrawReport(*printer, 40), PrinterError);
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(record_.calls, (std::vector<std::string>{"begin", "abort"}));
    EXPECT_TRUE(record_.documents.empty());
    // The printer prints on.
    record_.fail_from_page = 0;
    DrawReport(*printer, 3);
    EXPECT_EQ(record_.calls, (std::vector<std::string>{"begin", "abort", "begin", "end"}));
    EXPECT_EQ(testing::QpdfProblems(Saved()), "");
  }
}

TEST_F(PdfPrinterTest, EmbedsSubsetsWithTheirCharactersAndTheDocumentInformation) {
  auto printer = OwnPdf::Make(record_);
  printer->BeginDoc();
  Canvas& canvas = printer->GetCanvas();
  canvas.SetPointFont("Courier New", 12);
  // "Žluťoučký kůň" in code page 1250, in the regular, bold, italic and underlined faces.
  const std::string czech = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2";
  canvas.SetFont(Font(400, false));
  Print(canvas, 0, 0, czech);
  canvas.SetFont(Font(700, false));
  Print(canvas, 0, 100, "tu\xE8n\xEC");
  canvas.SetFont(Font(400, true, true));
  Print(canvas, 0, 200, "kurz\xEDva  a   mezery");
  printer->EndDoc();
  EXPECT_EQ(testing::QpdfProblems(Saved()), "");
  EXPECT_EQ(Run("pdftotext -raw -nopgbrk", "-"), "Žluťoučký kůň\ntučně\nkurzíva a mezery\n");
  // The blanks keep the words in their cells: "mezery" begins in the 14th, 13 cells of
  // 58 pixels at 600 dpi from the left edge.
  const std::string boxes = Run("pdftotext -bbox", "-");
  const std::size_t word = boxes.rfind("xMin=\"", boxes.find(">mezery<"));
  ASSERT_NE(word, std::string::npos) << boxes;
  EXPECT_NEAR(std::stod(boxes.substr(word + 6)), 13 * 58 * 72.0 / 600, 0.01) << boxes;
  // Every face a subset ("ABCDEF+"), embedded, with a ToUnicode map.
  std::istringstream fonts(Run("pdffonts"));
  std::string line;
  std::getline(fonts, line);
  std::getline(fonts, line);
  int faces = 0;
  while (std::getline(fonts, line)) {
    SCOPED_TRACE(line);
    ++faces;
    EXPECT_EQ(line[6], '+');
    // One byte a cell: the codes are the code page's, mapped to the glyphs by the font.
    EXPECT_NE(line.find("CID TrueType      Custom           yes yes yes"), std::string::npos);
  }
  EXPECT_EQ(faces, 3);
  const std::string info = Run("pdfinfo");
  EXPECT_NE(info.find("Title:           Výkaz 2026\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Producer:        lentar test\n"), std::string::npos) << info;
  EXPECT_NE(info.find("CreationDate:"), std::string::npos) << info;
}

TEST_F(PdfPrinterTest, ASubsetIsSmallAndHoldsOnlyWhatTheDocumentUsed) {
  auto printer = OwnPdf::Make(record_);
  printer->BeginDoc();
  printer->GetCanvas().SetPointFont("Courier New", 12);
  Print(printer->GetCanvas(), 0, 0, "abc");
  printer->EndDoc();
  // The whole face is about 300 KB.
  EXPECT_LT(record_.documents.at(0).size(), 12000u);
  // The next document starts afresh: its subset holds its own glyphs.
  printer->BeginDoc();
  printer->GetCanvas().SetPointFont("Courier New", 12);
  Print(printer->GetCanvas(), 0, 0, "xyz");
  printer->EndDoc();
  std::ofstream(path_, std::ios::binary) << record_.documents.at(1);
  EXPECT_EQ(testing::QpdfProblems(path_), "");
  EXPECT_EQ(testing::CommandOutput("pdftotext " + testing::ShellQuoted(path_) + " -"), "xyz\n\n\f");
}

// A family without a bold or an italic face: the cache says that fontconfig matched the
// regular face for both, to be emboldened and slanted.
TEST_F(PdfPrinterTest, AFaceItLacksIsTheRegularFaceEmboldenedOrSlanted) {
  const std::string cache = ::testing::TempDir() + "lentar-synthetic-faces/fonts";
  backends::pdf::FontLocator locator(CachePath());
  const std::optional<backends::pdf::FaceLocation> regular = locator.Locate(
      {"Courier New", 400, false}, [](const backends::pdf::FaceLocation&) { return true; });
  ASSERT_TRUE(regular.has_value());
  backends::pdf::FaceLocation bold = *regular;
  bold.embolden = true;
  backends::pdf::FaceLocation italic = *regular;
  italic.slant = 0.2;
  backends::pdf::FontCache(cache).Save({{{"Courier New", 400, false}, *regular},
                                        {{"Courier New", 700, false}, bold},
                                        {{"Courier New", 400, true}, italic}},
                                       {});
  auto printer = std::make_unique<backends::pdf::PdfPrinter>(
      PageSetup{}, std::make_unique<RecordingSink>(record_),
      backends::pdf::PdfInformation{"t", "p"}, cache);
  printer->BeginDoc();
  Canvas& canvas = printer->GetCanvas();
  canvas.SetFont(Font(400, false));
  Print(canvas, 0, 0, "IIIIIIII");
  canvas.SetFont(Font(700, false));
  Print(canvas, 0, 100, "IIIIIIII");
  canvas.SetFont(Font(400, true));
  Print(canvas, 0, 200, "IIIIIIII");
  printer->EndDoc();
  EXPECT_EQ(testing::QpdfProblems(Saved()), "");
  EXPECT_EQ(Run("pdftotext", "-"), "IIIIIIII\nIIIIIIII\nIIIIIIII\n\n\f");
  const testing::GreyImage page = testing::RenderPdfPage(Saved(), 600);
  const auto line = [&](int row) { return page.Darkness(0, row * 100, 8 * 58, row * 100 + 100); };
  EXPECT_GT(line(1), line(0) * 1.2);  // emboldened
  EXPECT_NEAR(line(2), line(0), line(0) * 0.1);
  // The I's bars, at its top and its foot (rows 17 to 25 and 75 to 83 of the line), begin
  // in one column upright; slanted, the top one lies right of the foot.
  const auto ink_from = [&](int y) {
    for (int x = 0; x < 58; ++x) {
      if (page.At(x, y) < 128)
        return x;
    }
    return -1;
  };
  EXPECT_NEAR(ink_from(21), ink_from(79), 1);
  EXPECT_GT(ink_from(200 + 21), ink_from(200 + 79) + 6);
  std::filesystem::remove_all(::testing::TempDir() + "lentar-synthetic-faces");
}

TEST_F(PdfPrinterTest, ACharacterTheFaceLacksPrintsAsTheMissingGlyphsBox) {
  auto printer = OwnPdf::Make(record_);
  printer->BeginDoc();
  printer->GetCanvas().SetFont(Font(400, false));
  printer->GetCanvas().TextOut(0, 0, 0x01);  // no face has a glyph for U+0001
  printer->EndDoc();
  EXPECT_EQ(testing::QpdfProblems(Saved()), "");
  const testing::GreyImage page = testing::RenderPdfPage(Saved(), 600);
  EXPECT_GT(page.Darkness(0, 0, 58, 100), 0.05);
}

TEST_F(PdfPrinterTest, AFailingSinkAbandonsTheDocumentAndThePrinterPrintsOnAfterwards) {
  auto printer = OwnPdf::Make(record_);
  printer->BeginDoc();
  Canvas& canvas = printer->GetCanvas();
  canvas.SetPointFont("Courier New", 12);
  record_.fail_writes = true;
  // Pages are handed over as they end: some page fails once a block is full.
  EXPECT_THROW(
      {
        for (int page = 0; page < 10000; ++page) {
          for (int line = 0; line < 60; ++line)
            Print(canvas, 0, line * 100,
                  "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ " + std::to_string(page));
          printer->NewPage();
        }
      },
      PrinterError);
  EXPECT_FALSE(printer->Printing());
  EXPECT_THROW(canvas.TextOut(0, 0, 'A'), PrinterError);
  record_.fail_writes = false;
  printer->BeginDoc();
  Print(canvas, 0, 0, "again");
  printer->EndDoc();
  EXPECT_EQ(record_.calls, (std::vector<std::string>{"begin", "abort", "begin", "end"}));
  EXPECT_EQ(testing::QpdfProblems(Saved()), "");
}

}  // namespace
}  // namespace lentar::platform
