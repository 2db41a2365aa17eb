#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/trace_lines.h"

namespace lentar::testing {
namespace {

// The font after code 2: the default -100,-58,400,0,0 with its weight raised from 400 to 700.
constexpr char kBold[] = "-100,-58,700,0,0";

const std::string kEnd = "end\n";
// Stands only before a further page of the same document; the first page is implied by the begin
// line.
const std::string kPage = "page\n";

// The optional fields come last, so a case that needs neither ends after its expected trace; one
// that needs only settings passes nullptr for the page.
struct Case {
  const char* name;
  std::string spool;
  std::string expected;
  const char* page = nullptr;      // LENTAR_PAGE, the portrait page in pixels
  const char* settings = nullptr;  // the settings line, when not the defaults
};

// A new sandbox for each case keeps the settings and the spool file of one from reaching the next.
// The trace is compared as a whole, so a record too many, one missing or one out of order fails
// the case.
void ExpectPrints(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    if (c.settings != nullptr)
      sandbox.WriteSettings(c.settings);
    std::map<std::string, std::string> environment;
    if (c.page != nullptr)
      environment["LENTAR_PAGE"] = c.page;
    const AgentResult result = sandbox.Print(c.spool, environment);
    EXPECT_EQ(result.out, c.expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    // The spool file is erased only when the job has succeeded, so its absence confirms a normal
    // end.
    EXPECT_FALSE(sandbox.Exists("job.spl"));
  }
}

// The literals are split after \x0c because a hexadecimal escape takes in every hex digit that
// follows, and B and C are such digits. With margins the new page starts at 236,220 again, not at
// 0,0. Under code 20 (\x14) lines are 75 pixels apart, so C stands at y 75 after the form feed,
// which shows that the height outlives the page. On the page 150 pixels high a second line would
// end at 200, yet a form feed alone there gives one page record, not two.
TEST(FormFeed, StartsAPageWithTheRestOfTheLineAtTheMargins) {
  ExpectPrints({
      {"in the middle of a line",
       "A\x0c"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kPage + TraceText(0, 0, 'B') + TraceText(0, 100, 'C') +
           kEnd},
      {"with a top and a left margin",
       "A\x0c"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(236, 220, 'A') + kPage + TraceText(236, 220, 'B') +
           TraceText(236, 320, 'C') + kEnd,
       nullptr, "97,1,1,0,0"},
      {"keeping the attributes and the short line height",
       "\x02\x14"
       "A\x0c"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(0, 0, 'A', "-75,-58,700,0,0") + kPage +
           TraceText(0, 0, 'B', "-75,-58,700,0,0") + TraceText(0, 75, 'C', "-75,-58,700,0,0") +
           kEnd},
      {"on the last line, without a terminator", "A\r\n\x0c",
       kA4Portrait + TraceText(0, 0, 'A') + kPage + kEnd},
      {"on the last line, with a terminator", "A\r\n\x0c\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kPage + kEnd},
      {"on the last line of a full page, which gets no page before it", "A\r\n\x0c",
       "begin portrait 4961x150 dpi=600\n" + TraceText(0, 0, 'A') + kPage + kEnd, "4961x150"},
  });
}

// Unlike a form feed, code 24 leaves the cursor where it was: A at x 236 is followed by B at 236 +
// 58 = 294 in the new document, and only the next line returns to the margin. In the bold case
// \xC4 is drawn as a line across its cell, from x 58 to 116, at y 100 + 50 = 150 and with a pen of
// 8 instead of 4. In the page-break case the third line ends at 300, which fits the landscape
// height of 1000; the fourth starts at 300, past the portrait height of 250, so D gets a new page.
TEST(DocumentSwitch, EndsTheDocumentAndBeginsOneInTheOtherOrientation) {
  ExpectPrints({
      {"in the middle of a portrait document",
       "A\x18"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(58, 0, 'B') +
           TraceText(0, 100, 'C') + kEnd},
      {"with a top and a left margin, which it does not return to",
       "A\x18"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(236, 220, 'A') + kEnd + kA4Landscape + TraceText(294, 220, 'B') +
           TraceText(236, 320, 'C') + kEnd,
       nullptr, "97,1,1,0,0"},
      {"on a later line, keeping the cursor, the font and the pen",
       "\x02"
       "A\r\nB\x18\xC4"
       "C\r\nD\r\n",
       kA4Portrait + TraceText(0, 0, 'A', kBold) + TraceText(0, 100, 'B', kBold) + kEnd +
           kA4Landscape + "line 58 150 116 150 pen=black,8\n" + TraceText(116, 100, 'C', kBold) +
           TraceText(0, 200, 'D', kBold) + kEnd},
      {"twice in a row",
       "A\x18\x18"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + kEnd + kA4Portrait +
           TraceText(58, 0, 'B') + TraceText(0, 100, 'C') + kEnd},
      {"on the last line", "A\x18\r\n", kA4Portrait + TraceText(0, 0, 'A') + kEnd},
      {"on the last line, without a terminator", "A\x18",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd},
      {"on the last line, before a Ctrl-Z", "A\x18\r\n\x1a",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd},
      {"as the last line", "A\r\n\x18", kA4Portrait + TraceText(0, 0, 'A') + kEnd},
      // The marker line puts the printer in landscape, but the flag starts cleared: the
      // first code 24 sets it and stays in landscape, the second goes to portrait.
      {"in a copy that began with the landscape marker line",
       "\x18\r\nA\x18"
       "B\x18"
       "C\r\nD\r\n",
       kA4Landscape + TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(58, 0, 'B') + kEnd +
           kA4Portrait + TraceText(116, 0, 'C') + TraceText(0, 100, 'D') + kEnd},
      {"in copies that each begin with the landscape marker line",
       ".ti2\r\n\x18\r\nA\x18\x18"
       "B\r\nC\r\n",
       kA4Landscape + TraceText(0, 0, 'A') + kEnd + kA4Landscape + kEnd + kA4Portrait +
           TraceText(58, 0, 'B') + TraceText(0, 100, 'C') + kEnd + kA4Landscape +
           TraceText(0, 0, 'A') + kEnd + kA4Landscape + kEnd + kA4Portrait + TraceText(58, 0, 'B') +
           TraceText(0, 100, 'C') + kEnd},
      // The orientation outlives the copy: the second copy starts where the first ended.
      {"in the body of several copies",
       ".ti2\r\nA\x18"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(58, 0, 'B') +
           TraceText(0, 100, 'C') + kEnd + kA4Landscape + TraceText(0, 0, 'A') + kEnd +
           kA4Landscape + TraceText(58, 0, 'B') + TraceText(0, 100, 'C') + kEnd},
      {"and back to portrait in the body of several copies",
       ".ti2\r\nA\x18"
       "B\x18"
       "C\r\nD\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(58, 0, 'B') + kEnd +
           kA4Portrait + TraceText(116, 0, 'C') + TraceText(0, 100, 'D') + kEnd + kA4Portrait +
           TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(58, 0, 'B') + kEnd + kA4Portrait +
           TraceText(116, 0, 'C') + TraceText(0, 100, 'D') + kEnd},
      // After the switch the page-break rule measures against the new page height.
      {"with the page break measured in the new orientation", "A\r\nB\x18\r\nC\x18\r\nD\r\n",
       "begin portrait 1000x250 dpi=600\n" + TraceText(0, 0, 'A') + TraceText(0, 100, 'B') + kEnd +
           "begin landscape 250x1000 dpi=600\n" + TraceText(0, 200, 'C') + kEnd +
           "begin portrait 1000x250 dpi=600\n" + kPage + TraceText(0, 0, 'D') + kEnd,
       "1000x250"},
  });
}

// A code 24 that finds the end of the file begins no document; output after it begins one
// in the orientation then in force instead of failing for want of an open document.
TEST(DocumentSwitch, OutputAfterItAtTheEndOfTheFileBeginsADocument) {
  // Two codes 24 around the bold code leave no empty landscape document here, because nothing was
  // printed between them; in the table above, where another line follows, the same pair does leave
  // one. A form feed that begins the document gives no page record. The blank case has a landscape
  // page 150 pixels high: its last line would end at 200, but a blank prints nothing, so neither a
  // document nor a page is begun. A is written \x41 after \x13, since \x13A would be read as one
  // escape.
  ExpectPrints({
      {"a character",
       "A\x18"
       "B",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(58, 0, 'B') + kEnd},
      {"a blank under underline", "\x13\x41\x18 \r\n",
       kA4Portrait + TraceText(0, 0, 'A', "-100,-58,400,0,1") + kEnd + kA4Landscape +
           TraceText(58, 0, ' ', "-100,-58,400,0,1") + kEnd},
      {"a drawn glyph", "A\x18\xC4\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape +
           "line 58 50 116 50 pen=black,4\n" + kEnd},
      {"a form feed, whose page is the document's first",
       "A\x18\x0c"
       "B\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(0, 0, 'B') + kEnd},
      {"a form feed alone", "A\x18\x0c\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + kEnd},
      {"a last single-byte line of a character", "A\x18\r\nB",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + TraceText(0, 100, 'B') + kEnd},
      {"a last single-byte line of a form feed", "A\x18\r\n\x0c",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Landscape + kEnd},
      {"a last single-byte line of a blank, on a full page", "A\x18\r\n ",
       "begin portrait 150x7016 dpi=600\n" + TraceText(0, 0, 'A') + kEnd, "150x7016"},
      // Codes that need no document still act: the bold font, and a second code 24 that
      // turns the orientation back to portrait.
      {"after codes that need no document",
       "A\x18\x02\x18"
       "B\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + kEnd + kA4Portrait + TraceText(58, 0, 'B', kBold) +
           kEnd},
  });
}

// A last line of a single byte gets a page of its own on a full page only when it puts
// something on paper; a blank does so only under underline.
TEST(PageBreak, BeforeALastSingleByteLineOnlyWhenItPrints) {
  // The page is 150 pixels high: the first line ends at 100 and fits, the second would end at 200
  // and does not. The blank therefore leaves no trace at all without underline, and with it (code
  // 19) becomes a text record at the top of a second page.
  ExpectPrints({
      {"a character", "A\r\nB",
       "begin portrait 4961x150 dpi=600\n" + TraceText(0, 0, 'A') + kPage + TraceText(0, 0, 'B') +
           kEnd,
       "4961x150"},
      {"a blank", "A\r\n ", "begin portrait 4961x150 dpi=600\n" + TraceText(0, 0, 'A') + kEnd,
       "4961x150"},
      {"a blank under underline", "\x13\x41\r\n ",
       "begin portrait 4961x150 dpi=600\n" + TraceText(0, 0, 'A', "-100,-58,400,0,1") + kPage +
           TraceText(0, 0, ' ', "-100,-58,400,0,1") + kEnd,
       "4961x150"},
  });
}

}  // namespace
}  // namespace lentar::testing
