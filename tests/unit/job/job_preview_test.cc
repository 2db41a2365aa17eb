// The preview's pages: laid out as the job prints them, and each page drawn, whichever is
// asked for first, exactly as the job draws it.
#include "job/job_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/fatal.h"
#include "tests/support/memory_job.h"
#include "tests/support/traced_preview.h"

namespace lentar::testing {
namespace {

// The files of a preview, made before it and dropped after it.
struct Files {
  MemoryFileIo io;
};

// The preview of the report `spool` on the trace printer's page of `device`.
class Preview : public Files, public TracedPreview {
 public:
  Preview(const std::string& spool, const backends::trace::TraceDevice& device,
          const std::vector<std::pair<int, int>>& pages = {}, settings::JobSettings settings = {})
      : TracedPreview(io, MemoryJob::kSpoolPath, device, pages, settings) {
    io.files[MemoryJob::kSpoolPath] = spool;
  }
};

// A page of 5 lines of the default font at 600 dpi (one of 100 pixels), 64 cells wide (of 58
// pixels; the trace printer's characters advance 60).
backends::trace::TraceDevice SmallPage() {
  backends::trace::TraceDevice device;
  device.width = 63 * 58 + 60;
  device.height = 500;
  return device;
}

TEST(JobPreview, EveryPageIsDrawnAsTheJobDrawsIt) {
  struct Case {
    const char* name;
    std::string spool;
  };
  const Case cases[] = {
      {"an empty file", ""},
      {"a header only", ".po 3\r\n"},
      {"form feeds",
       "A\r\n\x0C"
       "B\r\n\x0C"
       "C\r\n"},
      {"a form feed within a line, two in another",
       "A\x0C"
       "B\r\nC\x0C\x0C"
       "D\r\nE\r\n"},
      {"the page-break rule", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n"},
      // Bold, underline and wide characters, box lines and shades carried over the breaks.
      {"attributes and drawn bytes across pages",
       "1\r\n2\r\n3\r\n\x02\x13"
       "AB\xDA\xC4\xBF\r\n\x11"
       "CD\xB3 \xB3\r\n\xB0\xB1\xB2\xDB\r\n\xC0\xC4\xD9\x02\r\nEF\x13\r\n\x16G\r\nH\x16\r\n"
       "I\r\n\x14J\r\nK\r\nL\r\nM\r\n"},
      {"the landscape marker",
       "\x18\r\nA\r\n\x0C"
       "B\r\n"},
      {"a switch of documents, and back",
       "A\r\nB\x18"
       "C\r\nD\r\n\x0C"
       "E\x18"
       "F\r\n"},
      {"a switch of documents at the end", "A\r\n\x18"},
      {"a page offset and a long line", ".po 2\r\n" + std::string(80, 'x') + "\r\nA\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryJob job;
    job.device = SmallPage();
    job.io.files[MemoryJob::kSpoolPath] = c.spool;
    ASSERT_EQ(job.Run(), 0) << job.messages().front();
    const std::vector<TracePage> printed = TracePages(job.trace());

    Preview preview(c.spool, job.device);
    const auto layout = preview.LayOut();
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->pages.size(), printed.size());
    // The pages from the last to the first, then the first again: each is found again from
    // the lines before it, whichever page was drawn before.
    std::vector<std::size_t> order;
    for (std::size_t page = printed.size(); page-- > 0;)
      order.push_back(page);
    order.push_back(0);
    for (const std::size_t page : order) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      EXPECT_EQ(preview.Draw(page), printed[page].drawn);
      EXPECT_EQ(OrientationName(layout->pages[page].orientation), printed[page].orientation);
      EXPECT_EQ(layout->pages[page].ordinal, static_cast<int>(page) + 1);
    }
  }
}

// The documents of a copy, each with its pages, and the pages chosen of each document.
TEST(JobPreview, ThePagesChosenOfEachDocument) {
  struct Case {
    std::vector<std::pair<int, int>> chosen;
    std::string pages;  // the pages shown as document.number
  };
  // Two documents of three pages each.
  const std::string spool =
      "A\r\n\x0C"
      "B\r\n\x0C"
      "C\x18"
      "D\r\n\x0C"
      "E\r\n\x0C"
      "F\r\n";
  const Case cases[] = {
      {{}, "1.1 1.2 1.3 2.1 2.2 2.3"},
      {{{2, 2}}, "1.2 2.2"},
      {{{1, 1}, {3, 0}}, "1.1 1.3 2.1 2.3"},
      {{{4, 0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    Preview preview(spool, SmallPage(), c.chosen);
    const auto layout = preview.LayOut();
    ASSERT_TRUE(layout);
    std::string pages;
    for (const platform::PreviewPage& page : layout->pages) {
      if (!pages.empty())
        pages += ' ';
      pages += std::to_string(page.document) + "." + std::to_string(page.number);
    }
    EXPECT_EQ(pages, c.pages);
    // Each page shown is the page of the report it names.
    for (std::size_t page = 0; page < layout->pages.size(); ++page) {
      // The trace writes the character's code: 65 for A.
      const std::string code = std::to_string(64 + layout->pages[page].ordinal);
      EXPECT_NE(preview.Draw(page).value_or("").find(' ' + code + " font="), std::string::npos);
    }
  }
}

// What of a page reaches beyond the printable area is marked, side by side, on that page.
TEST(JobPreview, MarksThePagesWhoseDrawingReachesOutsideThePrintableArea) {
  struct Case {
    const char* name;
    std::string spool;
    std::string marks;  // each page's sides beyond the area: L, T, R, B, "-" for none
    float top_margin = 0;
  };
  const std::string fits(64, 'x');  // 64 cells of 58 pixels: the page's whole width
  const Case cases[] = {
      {"lines that fit", fits + "\r\nA\r\n", "-"},
      {"a line one character too long", "A\r\n\x0C" + fits + "y\r\n", "- R"},
      {"a page offset to the left", ".po -1\r\nA\r\n", "L"},
      {"a rule along the page's edge", std::string(64, '\xC4') + "\r\n", "-"},
      {"a rule one cell too long", std::string(65, '\xC4') + "\r\n", "R"},
      // The settings' top margin puts every line below the page, one a page.
      {"a top margin below the page", "A\r\nB\r\n", "B B", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::JobSettings settings;
    settings.TopMargin = c.top_margin;
    Preview preview(c.spool, SmallPage(), {}, settings);
    const auto layout = preview.LayOut();
    ASSERT_TRUE(layout);
    std::string marks;
    for (const platform::PreviewPage& page : layout->pages) {
      std::string sides;
      sides += page.overflow.left ? "L" : "";
      sides += page.overflow.top ? "T" : "";
      sides += page.overflow.right ? "R" : "";
      sides += page.overflow.bottom ? "B" : "";
      if (!marks.empty())
        marks += ' ';
      marks += sides.empty() ? "-" : sides;
    }
    EXPECT_EQ(marks, c.marks);
  }
}

// A failure is kept, and every later call fails at once.
TEST(JobPreview, KeepsItsFailure) {
  Preview preview("A\r\n", SmallPage());
  preview.io.files.clear();
  EXPECT_FALSE(preview.LayOut());
  preview.io.files[MemoryJob::kSpoolPath] = "A\r\n";
  EXPECT_FALSE(preview.LayOut());
  try {
    preview.preview().RethrowFailure();
    ADD_FAILURE() << "no failure kept";
  } catch (const job::FatalStop& stop) {
    EXPECT_EQ(stop.message(), std::string("Chyba: Nemohu otevřít soubor ") + MemoryJob::kSpoolPath);
  }
}

}  // namespace
}  // namespace lentar::testing
