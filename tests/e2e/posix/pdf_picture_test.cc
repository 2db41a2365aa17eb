// The PDF printer's pages against the PNG printer's drawing of the same job: poppler's
// rendering of the PDF and cairo's image at one resolution differ only where their
// anti-aliasing and glyph rasterising do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/grey_image.h"
#include "tests/support/pdf_check.h"

namespace lentar::testing {
namespace {

namespace fs = std::filesystem;

// A resolution at which the printable area's default inset, a quarter of an inch, is a whole
// number of pixels: the PNG printer begins its drawing at the nearest whole pixel, poppler
// draws the PDF at the exact position, and half a pixel apart every edge would differ.
constexpr int kDpi = 144;

// Marks that one picture has and the other lacks: a pixel dark (below 128) in one picture
// whose 3 x 3 neighbourhood in the other is light (above 191) throughout. A mark drawn a
// pixel higher or lighter, as two rasterisers place and smooth glyph edges differently,
// is no difference.
struct Comparison {
  long marked = 0;     // pixels dark in either picture
  long different = 0;  // of those, with nothing dark near them in the other

  double Share() const {
    return marked == 0 ? 0 : static_cast<double>(different) / static_cast<double>(marked);
  }
};

Comparison Compare(const GreyImage& a, const GreyImage& b) {
  Comparison result;
  // pdftoppm rounds the sheet's size up to whole pixels, cairo to the nearest.
  const int width = std::min(a.width, b.width);
  const int height = std::min(a.height, b.height);
  const auto lightAround = [&](const GreyImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && image.At(nx, ny) <= 191)
          return false;
      }
    }
    return true;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool dark_a = a.At(x, y) < 128;
      const bool dark_b = b.At(x, y) < 128;
      if (!dark_a && !dark_b)
        continue;
      ++result.marked;
      if ((dark_a && lightAround(b, x, y)) || (dark_b && lightAround(a, x, y)))
        ++result.different;
    }
  }
  return result;
}

std::string ExampleReport() {
  std::ifstream in(LENTAR_FIXTURES "/../../examples/report.spl", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Code page 852: frames single (┌─┬┐│├┼┤└┴┘) and double (╔═╦╗║╠╬╣╚╩╝).
const std::string kTables =
    "\xDA\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xBF\r\n"
    "\xB3 \xD8"
    "\xA0"
    "d\xB3 Polo\xA7ka \xB3\r\n"
    "\xC3\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xB4\r\n"
    "\xB3  01\xB3 Tr\xA7"
    "by \xB3\r\n"
    "\xC0\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xD9\r\n"
    "\xC9\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
    "\xBA  02\xBA Zbo\xA7\xA1 \xBA\r\n"
    "\xCC\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xCD\xB9\r\n"
    "\xBA  03\xBA Mzdy  \xBA\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n";
// Every shade and block: ░▒▓█▄▀■.
const std::string kShades =
    "\xB0\xB0\xB0\xB0 \xB1\xB1\xB1\xB1 \xB2\xB2\xB2\xB2 \xDB\xDB \xDC\xDC \xDF\xDF \xFE\r\n"
    "\xB0\xB0\xB0\xB0 \xB1\xB1\xB1\xB1 \xB2\xB2\xB2\xB2 \xDB\xDB \xDC\xDC \xDF\xDF \xFE\r\n";
// Bold, italic, underline; wide, narrow, short lines.
const std::string kStyles =
    "\x02tu\x9Fn\xD8\x02 \x17kurz\xA1va\x17 \x13podtr\xA7"
    "en\xEC\x13 norm\xA0ln\xA1\r\n"
    "\x11\xE6IROK\x90\x11 \x05\xA3zk\x82 p\xA1smo\x05 \x01"
    "stla\x9F"
    "en\x82\x01\r\n"
    "\x14kr\xA0tk\x82 \xD8\xA0"
    "dky\r\nosm na palec\x14\r\n"
    "\x02\x13\x17v\x9A"
    "e najednou\x17\x13\x02\r\n";

TEST(PdfPicture, ThePdfPrinterDrawsWhatThePngPrinterDraws) {
  struct Case {
    const char* name;
    std::string spool;
    std::map<std::string, std::string> env;
  };
  const std::vector<Case> cases = {
      {"the example report", ExampleReport(), {}},
      {"ruled tables, letter", kTables + kShades, {{"LENTAR_PAPER", "letter"}}},
      {"styles, a PWG paper", kStyles, {{"LENTAR_PAPER", "iso_a5_148x210mm"}}},
      {"landscape", "\x18\r\n" + kTables + kStyles + kShades, {}},
  };
  // Measured: 0 to 0.12 per cent of the marked pixels, single pixels at the ends of glyph
  // strokes and hatch lines that the two rasterisers smooth differently (poppler also
  // places glyphs a pixel higher, which the comparison allows). A missing underline under
  // one line of the example is 1.5 per cent, a word out of its cells more.
  constexpr double kTolerance = 0.005;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    fs::create_directory(sandbox.PathOf("pdf"));
    fs::create_directory(sandbox.PathOf("png"));
    // Both at the resolution of the comparison, which lays the cells out.
    auto env = c.env;
    env["LENTAR_DPI"] = std::to_string(kDpi);
    env["LENTAR_PRINTER"] = "pdf:" + sandbox.PathOf("pdf");
    ASSERT_EQ(sandbox.Print(c.spool, env).exit_code, 0);
    env["LENTAR_PRINTER"] = "png:" + sandbox.PathOf("png");
    ASSERT_EQ(sandbox.Print(c.spool, env).exit_code, 0);
    const std::string pdf = sandbox.PathOf("pdf/job.pdf");
    EXPECT_EQ(QpdfProblems(pdf), "");
    const GreyImage drawn = RenderPdfPage(pdf, kDpi);
    const GreyImage reference = ReadPng(sandbox.PathOf("png/job-1-1.png"));
    EXPECT_LE(std::abs(drawn.width - reference.width), 1);
    EXPECT_LE(std::abs(drawn.height - reference.height), 1);
    const Comparison comparison = Compare(drawn, reference);
    EXPECT_GT(comparison.marked, 1000);
    EXPECT_LT(comparison.Share(), kTolerance)
        << comparison.different << " of " << comparison.marked << " marked pixels differ";
    std::printf("%s: %ld of %ld marked pixels differ (%.2f %%)\n", c.name, comparison.different,
                comparison.marked, 100 * comparison.Share());
  }
}

}  // namespace
}  // namespace lentar::testing
