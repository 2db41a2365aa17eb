// The built-in PDF printer, end to end: the agent prints into a directory, and the PDF is
// read back with poppler's tools.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/command_output.h"
#include "tests/support/grey_image.h"
#include "tests/support/pdf_check.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

// The values of pdfinfo's lines that start with `prefix` and hold `field`, joined by "|".
std::string PdfInfo(const std::string& pdf, const std::string& prefix, const std::string& field) {
  std::istringstream info(CommandOutput("pdfinfo -l 99 " + ShellQuoted(pdf)));
  std::string values;
  for (std::string line; std::getline(info, line);) {
    const std::size_t at = line.find(field);
    if (!line.starts_with(prefix) || at == std::string::npos)
      continue;
    std::string value = line.substr(at + field.size());
    value.erase(0, value.find_first_not_of(' '));
    values += (values.empty() ? "" : "|") + value;
  }
  return values;
}

class PdfPrinterTest : public ::testing::Test {
 protected:
  PdfPrinterTest() : out_(sandbox_.PathOf("out")) { fs::create_directory(out_); }

  AgentResult PrintPdf(const std::string& spool, std::map<std::string, std::string> env = {}) {
    env.try_emplace("LENTAR_PRINTER", "pdf:" + out_);
    return sandbox_.Print(spool, env);
  }
  std::string Pdf(const std::string& name) const { return out_ + "/" + name; }

  Sandbox sandbox_;
  std::string out_;
};

TEST_F(PdfPrinterTest, PagesHaveThePaperAndOrientationOfTheirDocuments) {
  struct Case {
    const char* name;
    std::string spool;
    std::map<std::string, std::string> env;
    const char* pages;
    const char* sizes;
  };
  const std::vector<Case> cases = {
      {"a4 with a form feed",
       "one\r\n\x0Ctwo\r\n",
       {},
       "2",
       "595.276 x 841.89 pts (A4)|595.276 x 841.89 pts (A4)"},
      {"letter", "one\r\n", {{"LENTAR_PAPER", "letter"}}, "1", "612 x 792 pts (letter)"},
      {"landscape marker line", "\x18\r\none\r\n", {}, "1", "841.89 x 595.276 pts (A4)"},
      {"300 dpi", "one\r\n", {{"LENTAR_DPI", "300"}}, "1", "595.276 x 841.89 pts (A4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out_);
    fs::create_directory(out_);
    const AgentResult result = PrintPdf(c.spool, c.env);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(PdfInfo(Pdf("job.pdf"), "Pages", ":"), c.pages);
    EXPECT_EQ(QpdfProblems(Pdf("job.pdf")), "");
    EXPECT_EQ(PdfInfo(Pdf("job.pdf"), "Page ", "size:"), c.sizes);
    EXPECT_FALSE(sandbox_.Exists("job.spl"));
  }
}

// The printable area begins inside the sheet as on an office printer, so that a PDF printed
// later keeps its first column and line; the page is the whole sheet.
TEST_F(PdfPrinterTest, TheFirstWordLiesInsideThePrintableArea) {
  struct Case {
    const char* name;
    std::string spool;
    std::map<std::string, std::string> env;
    const char* configuration;  // the user's
    double left;                // points from the sheet's edges
    double top;
  };
  const std::vector<Case> cases = {
      {"a4", "Faktura 17\r\n", {}, "", 18, 18},
      {"letter", "Faktura 17\r\n", {{"LENTAR_PAPER", "letter"}}, "", 18, 18},
      {"landscape", "\x18\r\nFaktura 17\r\n", {}, "", 18, 18},
      {"no margins", "Faktura 17\r\n", {}, "pdf-margins = 0\n", 0, 0},
      // 10 mm from the top, 20 mm from the left.
      {"top, right, bottom, left",
       "Faktura 17\r\n",
       {},
       "pdf-margins = 10 0 0 20\n",
       56.693,
       28.346},
      // The portrait sheet's left margin is the landscape sheet's top one.
      {"landscape, top, right, bottom, left",
       "\x18\r\nFaktura 17\r\n",
       {},
       "pdf-margins = 10 0 0 20\n",
       0,
       56.693},
  };
  fs::create_directories(sandbox_.PathOf(".config/lentar"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out_);
    fs::create_directory(out_);
    sandbox_.WriteFile(".config/lentar/lentar.conf", c.configuration);
    const AgentResult result = PrintPdf(c.spool, c.env);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string words =
        CommandOutput("pdftotext -bbox " + ShellQuoted(Pdf("job.pdf")) + " -");
    double left = -1;
    double top = -1;
    const auto word = words.find("<word ");
    ASSERT_NE(word, std::string::npos) << words;
    ASSERT_EQ(std::sscanf(words.c_str() + word, "<word xMin=\"%lf\" yMin=\"%lf\"", &left, &top), 2);
    EXPECT_NEAR(left, c.left, 0.01);
    // The top of the first line's cells.
    EXPECT_NEAR(top, c.top, 0.01);
  }
}

TEST_F(PdfPrinterTest, TextIsExtractableWithItsAccentsInReadingOrder) {
  const AgentResult result = PrintPdf(
      "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0"
      "belsk\x82 \xA2"
      "dy\r\n"
      "\x02tu\x9Fn\xD8\x02 \x13podtr\xA7"
      "en\xEC\x13 \x17kurz\xA1va\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(Pdf("job.pdf")) + " -"),
            "Příliš žluťoučký kůň úpěl ďábelské ódy\n"
            "tučně podtržený kurzíva\n\n\f");
}

TEST_F(PdfPrinterTest, RulesAndUnderlinesAreContinuousAndShadesDifferInDarkness) {
  // Cells of 58 x 100 pixels at 600 dpi from the corner of the printable area: rules run
  // along y = 50 + 100 row and x = 29 + 58 column; the shades fill three cells each on the
  // seventh line, and the underline of the eighth runs about a fifth of the em below its
  // baseline (y 783).
  const AgentResult result = PrintPdf(
      "\xDA\xC4\xC4\xC2\xC4\xC4\xBF\r\n"
      "\xB3"
      "ab\xB3"
      "cd\xB3\r\n"
      "\xC3\xC4\xC4\xC5\xC4\xC4\xB4\r\n"
      "\xBA"
      "ef\xBA"
      "gh\xBA\r\n"
      "\xC8\xCD\xCD\xCA\xCD\xCD\xBC\r\n"
      "\r\n"
      "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\r\n"
      "\x13"
      "a  b\x13\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  constexpr int kDpi = 150;
  constexpr int kScale = 600 / kDpi;
  // The printable area begins a quarter of an inch inside the sheet's edges.
  constexpr int kMargin = 150;
  const GreyImage page = RenderPdfPage(Pdf("job.pdf"), kDpi);
  // Dark somewhere within a pixel of the rule, at every step along it.
  const auto on_rule = [&](int x, int y) {
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx)
        darkest =
            std::min(darkest, page.At((x + kMargin) / kScale + dx, (y + kMargin) / kScale + dy));
    }
    return darkest < 160;
  };
  for (const int y : {50, 250, 450}) {
    SCOPED_TRACE("horizontal rule at y " + std::to_string(y));
    for (int x = 36; x <= 370; x += kScale)
      ASSERT_TRUE(on_rule(x, y)) << "gap at x " << x;
    EXPECT_FALSE(on_rule(100, y + 25));
  }
  for (const int x : {29, 203, 377}) {
    SCOPED_TRACE("vertical rule at x " + std::to_string(x));
    for (int y = 56; y <= 444; y += kScale)
      ASSERT_TRUE(on_rule(x, y)) << "gap at y " << y;
    EXPECT_FALSE(on_rule(x + 14, 150));
  }
  for (int x = 4; x < 4 * 58 - 4; x += kScale) {
    int darkest = 255;
    for (int y = 790; y <= 820; y += kScale)
      darkest = std::min(darkest, page.At((x + kMargin) / kScale, (y + kMargin) / kScale));
    ASSERT_LT(darkest, 160) << "no underline at x " << x;
  }
  const auto shade = [&](int cell) {
    return page.Darkness((cell * 58 + 8 + kMargin) / kScale, (610 + kMargin) / kScale,
                         (cell * 58 + 166 + kMargin) / kScale, (690 + kMargin) / kScale);
  };
  const double light = shade(0);
  const double medium = shade(3);
  const double dark = shade(6);
  EXPECT_GT(light, 0.05);
  EXPECT_GT(medium, light + 0.05);
  EXPECT_GT(dark, medium + 0.05);
  EXPECT_LT(dark, 0.9);
}

TEST_F(PdfPrinterTest, PrintingToPdfFilesLoadsNeitherTheCupsNorTheCairoLibraries) {
  // The dynamic loader reports every library it loads, the PDF writer's among them.
  const AgentResult result = PrintPdf("one\r\n", {{"LD_DEBUG", "files"}});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ASSERT_NE(result.err.find("libharfbuzz-subset"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("libcups"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("libcairo"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("lentar_cairo.so"), std::string::npos) << result.err;
}

TEST_F(PdfPrinterTest, CairosPdfPrinterIsLoadedFromItsModuleForComparisons) {
  const AgentResult result =
      PrintPdf("one\r\n", {{"LENTAR_PRINTER", "cairo-pdf:" + out_}, {"LD_DEBUG", "files"}});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("lentar_cairo.so"), std::string::npos) << result.err;
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(Pdf("job.pdf")) + " -"), "one\n\n\f");
  EXPECT_NE(PdfInfo(Pdf("job.pdf"), "Producer", ":").find("cairo"), std::string::npos);
}

TEST_F(PdfPrinterTest, EveryDocumentGetsAFreeNameAndNoFileIsReplaced) {
  sandbox_.WriteFile("out/job-2.pdf", "kept");
  ASSERT_EQ(PrintPdf(".ti 2\r\none\r\n").exit_code, 0);
  ASSERT_EQ(PrintPdf("two\r\n").exit_code, 0);
  EXPECT_EQ(Listing(out_),
            (std::vector<std::string>{"job-2.pdf", "job-3.pdf", "job-4.pdf", "job.pdf"}));
  EXPECT_EQ(sandbox_.ReadFile("out/job-2.pdf"), "kept");
  EXPECT_EQ(PdfInfo(Pdf("job-4.pdf"), "Pages", ":"), "1");
  EXPECT_EQ(CommandOutput("pdftotext " + ShellQuoted(Pdf("job-4.pdf")) + " -"), "two\n\n\f");
}

// A spool file whose name is nearly as long as a file name may be: every copy gets a PDF
// file, named after the name cut so that all of them fit, and the job ends as any other.
TEST_F(PdfPrinterTest, ASpoolFileWithALongNameGivesEveryCopyAFile) {
  const std::string stem(251, 'r');
  sandbox_.WriteFile(stem + ".spl", ".ti 3\r\none\r\n");
  const AgentResult result =
      sandbox_.Run({"$", sandbox_.PathOf(stem + ".spl")}, {{"LENTAR_PRINTER", "pdf:" + out_}});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  const std::string kept = stem.substr(0, 240);
  EXPECT_EQ(Listing(out_),
            (std::vector<std::string>{kept + "-2.pdf", kept + "-3.pdf", kept + ".pdf"}));
  EXPECT_FALSE(sandbox_.Exists(stem + ".spl"));
}

// Started with standard descriptors closed, the agent gives none of their numbers to its
// files: what a library writes to standard error (a warning of fontconfig's about the
// user's font configuration) never lands in a PDF file.
TEST_F(PdfPrinterTest, ClosedStandardDescriptorsLeaveThePdfFileAsItIs) {
  fs::create_directories(sandbox_.PathOf(".config/fontconfig"));
  sandbox_.WriteFile(".config/fontconfig/fonts.conf",
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                     "<fontconfig>\n  <an-element-of-a-later-version/>\n</fontconfig>\n");
  const std::vector<std::vector<int>> closings = {{2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : closings) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    sandbox_.WriteFile("job.spl", "one\r\n");
    RunningAgent agent =
        sandbox_.Start({"$", sandbox_.SpoolPath()}, {{"LENTAR_PRINTER", "pdf:" + out_}},
                       AgentStart{"", closed, {}, {}, {}});
    EXPECT_EQ(agent.Wait().exit_code, 0);
    EXPECT_TRUE(sandbox_.ReadFile("out/job.pdf").starts_with("%PDF-"));
    EXPECT_EQ(PdfInfo(Pdf("job.pdf"), "Pages", ":"), "1");
    fs::remove(Pdf("job.pdf"));
    // The next job asks fontconfig again, without the faces that this one kept.
    fs::remove_all(sandbox_.PathOf(".cache"));
  }
}

// Stopped by a signal in the middle of a document, the agent removes the document's
// temporary file and dies by the signal, the spool file kept.
TEST_F(PdfPrinterTest, ASignalInTheMiddleOfADocumentLeavesNoTemporaryFile) {
  std::string spool = ".ti2147483647\r\n";
  for (int i = 0; i < 300; ++i)
    spool += "A line of the report\r\n";
  sandbox_.WriteFile("job.spl", spool);
  const auto temporary_files = [this] {
    std::vector<std::string> parts;
    for (const std::string& name : Listing(out_)) {
      if (name.ends_with(".part"))
        parts.push_back(name);
    }
    return parts;
  };
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    RunningAgent agent =
        sandbox_.Start({"$", sandbox_.SpoolPath()}, {{"LENTAR_PRINTER", "pdf:" + out_}});
    while (temporary_files().empty())
      ::usleep(1000);
    ASSERT_EQ(::kill(agent.pid(), signal), 0);
    const AgentResult result = agent.Wait();
    EXPECT_EQ(result.exit_code, 128 + signal);
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
    EXPECT_EQ(sandbox_.ReadFile("job.spl"), spool);
  }
}

TEST_F(PdfPrinterTest, WithoutAPrinterNamedItPrintsIntoThePdfDirectoryOfTheHome) {
  sandbox_.WriteFile("job.spl", "one\r\n");
  const AgentResult result = sandbox_.Run({"$", sandbox_.SpoolPath()}, {{"HOME", out_}});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Listing(out_ + "/PDF"), std::vector<std::string>{"job.pdf"});
}

TEST_F(PdfPrinterTest, AnUnknownPrinterOrPaperIsAnErrorOfThePrinter) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* err;
  };
  const std::vector<Case> cases = {
      {{{"LENTAR_PRINTER", "pdf:"}}, "Application Error: unknown printer \"pdf:\"\n"},
      {{{"LENTAR_PRINTER", "png:"}}, "Application Error: unknown printer \"png:\"\n"},
      {{{"LENTAR_PAPER", "ledger"}},
       "Application Error: unknown paper \"ledger\" (a paper is a0 to a10, b0 to b10, letter, "
       "legal or executive, in any case, or a PWG media name with its size, such as "
       "iso_a5_148x210mm)\n"},
      {{{"LENTAR_DPI", "0"}}, "Application Error: invalid LENTAR_DPI \"0\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const AgentResult result = PrintPdf("one\r\n", c.env);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(sandbox_.Exists("job.spl"));
  }
  EXPECT_TRUE(Listing(out_).empty());
}

TEST_F(PdfPrinterTest, ADocumentThatCannotBeWrittenLeavesTheSpoolFileAndNoPdf) {
  sandbox_.WriteFile("plain-file", "");
  struct Case {
    const char* name;
    std::string directory;
    // Bytes one file may have, well below the size of the document: a full disk for the
    // agent.
    rlim_t file_size_limit;
  };
  const std::vector<Case> cases = {
      {"missing directory", sandbox_.PathOf("missing"), RLIM_INFINITY},
      {"a file where the directory should be", sandbox_.PathOf("plain-file/out"), RLIM_INFINITY},
      {"full disk", out_, 1024},
  };
  // Past the limit a write fails instead of ending the process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit old_limit = limit;
    limit.rlim_cur = c.file_size_limit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const AgentResult result =
        sandbox_.Print(std::string(".ti 1\r\n") + std::string(200, '\xB1') + "\r\nend\r\n",
                       {{"LENTAR_PRINTER", "pdf:" + c.directory}});
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.starts_with("Application Error: ")) << result.err;
    EXPECT_TRUE(sandbox_.Exists("job.spl"));
    EXPECT_TRUE(Listing(out_).empty());
  }
  std::signal(SIGXFSZ, old_handler);
}

}  // namespace
}  // namespace lentar::testing
