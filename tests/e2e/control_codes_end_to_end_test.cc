#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"

namespace lentar::testing {
namespace {

constexpr char kPlain[] = "-100,-58,400,0,0";
constexpr char kBold[] = "-100,-58,700,0,0";

std::string Text(int x, int y, char c, const char* font = kPlain) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(static_cast<unsigned char>(c)) + " font=" + font + "\n";
}

const std::string kPortrait = "begin portrait 4961x7016 dpi=600\n";
const std::string kLandscape = "begin landscape 7016x4961 dpi=600\n";
const std::string kEnd = "end\n";
const std::string kPage = "page\n";

struct Case {
  const char* name;
  std::string spool;
  std::string expected;
  const char* page = nullptr;      // LENTAR_PAGE, the portrait page in pixels
  const char* settings = nullptr;  // the settings line, when not the defaults
};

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
    EXPECT_FALSE(sandbox.Exists("job.spl"));
  }
}

TEST(FormFeed, StartsAPageWithTheRestOfTheLineAtTheMargins) {
  ExpectPrints({
      {"in the middle of a line",
       "A\x0c"
       "B\r\nC\r\n",
       kPortrait + Text(0, 0, 'A') + kPage + Text(0, 0, 'B') + Text(0, 100, 'C') + kEnd},
      {"with a top and a left margin",
       "A\x0c"
       "B\r\nC\r\n",
       kPortrait + Text(236, 220, 'A') + kPage + Text(236, 220, 'B') + Text(236, 320, 'C') + kEnd,
       nullptr, "97,1,1,0,0"},
      {"keeping the attributes and the short line height",
       "\x02\x14"
       "A\x0c"
       "B\r\nC\r\n",
       kPortrait + Text(0, 0, 'A', "-75,-58,700,0,0") + kPage + Text(0, 0, 'B', "-75,-58,700,0,0") +
           Text(0, 75, 'C', "-75,-58,700,0,0") + kEnd},
      {"on the last line, without a terminator", "A\r\n\x0c",
       kPortrait + Text(0, 0, 'A') + kPage + kEnd},
      {"on the last line, with a terminator", "A\r\n\x0c\r\n",
       kPortrait + Text(0, 0, 'A') + kPage + kEnd},
      {"on the last line of a full page, which gets no page before it", "A\r\n\x0c",
       "begin portrait 4961x150 dpi=600\n" + Text(0, 0, 'A') + kPage + kEnd, "4961x150"},
  });
}

TEST(DocumentSwitch, EndsTheDocumentAndBeginsOneInTheOtherOrientation) {
  ExpectPrints({
      {"in the middle of a portrait document",
       "A\x18"
       "B\r\nC\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + Text(58, 0, 'B') + Text(0, 100, 'C') +
           kEnd},
      {"with a top and a left margin, which it does not return to",
       "A\x18"
       "B\r\nC\r\n",
       kPortrait + Text(236, 220, 'A') + kEnd + kLandscape + Text(294, 220, 'B') +
           Text(236, 320, 'C') + kEnd,
       nullptr, "97,1,1,0,0"},
      {"on a later line, keeping the cursor, the font and the pen",
       "\x02"
       "A\r\nB\x18\xC4"
       "C\r\nD\r\n",
       kPortrait + Text(0, 0, 'A', kBold) + Text(0, 100, 'B', kBold) + kEnd + kLandscape +
           "line 58 150 116 150 pen=black,8\n" + Text(116, 100, 'C', kBold) +
           Text(0, 200, 'D', kBold) + kEnd},
      {"twice in a row",
       "A\x18\x18"
       "B\r\nC\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + kEnd + kPortrait + Text(58, 0, 'B') +
           Text(0, 100, 'C') + kEnd},
      {"on the last line", "A\x18\r\n", kPortrait + Text(0, 0, 'A') + kEnd},
      {"on the last line, without a terminator", "A\x18", kPortrait + Text(0, 0, 'A') + kEnd},
      {"on the last line, before a Ctrl-Z", "A\x18\r\n\x1a", kPortrait + Text(0, 0, 'A') + kEnd},
      {"as the last line", "A\r\n\x18", kPortrait + Text(0, 0, 'A') + kEnd},
      // The marker line puts the printer in landscape, but the flag starts cleared: the
      // first code 24 sets it and stays in landscape, the second goes to portrait.
      {"in a copy that began with the landscape marker line",
       "\x18\r\nA\x18"
       "B\x18"
       "C\r\nD\r\n",
       kLandscape + Text(0, 0, 'A') + kEnd + kLandscape + Text(58, 0, 'B') + kEnd + kPortrait +
           Text(116, 0, 'C') + Text(0, 100, 'D') + kEnd},
      {"in copies that each begin with the landscape marker line",
       ".ti2\r\n\x18\r\nA\x18\x18"
       "B\r\nC\r\n",
       kLandscape + Text(0, 0, 'A') + kEnd + kLandscape + kEnd + kPortrait + Text(58, 0, 'B') +
           Text(0, 100, 'C') + kEnd + kLandscape + Text(0, 0, 'A') + kEnd + kLandscape + kEnd +
           kPortrait + Text(58, 0, 'B') + Text(0, 100, 'C') + kEnd},
      // The orientation outlives the copy: the second copy starts where the first ended.
      {"in the body of several copies",
       ".ti2\r\nA\x18"
       "B\r\nC\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + Text(58, 0, 'B') + Text(0, 100, 'C') +
           kEnd + kLandscape + Text(0, 0, 'A') + kEnd + kLandscape + Text(58, 0, 'B') +
           Text(0, 100, 'C') + kEnd},
      {"and back to portrait in the body of several copies",
       ".ti2\r\nA\x18"
       "B\x18"
       "C\r\nD\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + Text(58, 0, 'B') + kEnd + kPortrait +
           Text(116, 0, 'C') + Text(0, 100, 'D') + kEnd + kPortrait + Text(0, 0, 'A') + kEnd +
           kLandscape + Text(58, 0, 'B') + kEnd + kPortrait + Text(116, 0, 'C') +
           Text(0, 100, 'D') + kEnd},
      // After the switch the page-break rule measures against the new page height.
      {"with the page break measured in the new orientation", "A\r\nB\x18\r\nC\x18\r\nD\r\n",
       "begin portrait 1000x250 dpi=600\n" + Text(0, 0, 'A') + Text(0, 100, 'B') + kEnd +
           "begin landscape 250x1000 dpi=600\n" + Text(0, 200, 'C') + kEnd +
           "begin portrait 1000x250 dpi=600\n" + kPage + Text(0, 0, 'D') + kEnd,
       "1000x250"},
  });
}

// A code 24 that finds the end of the file begins no document; output after it begins one
// in the orientation then in force instead of failing for want of an open document.
TEST(DocumentSwitch, OutputAfterItAtTheEndOfTheFileBeginsADocument) {
  ExpectPrints({
      {"a character",
       "A\x18"
       "B",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + Text(58, 0, 'B') + kEnd},
      {"a blank under underline", "\x13\x41\x18 \r\n",
       kPortrait + Text(0, 0, 'A', "-100,-58,400,0,1") + kEnd + kLandscape +
           Text(58, 0, ' ', "-100,-58,400,0,1") + kEnd},
      {"a drawn glyph", "A\x18\xC4\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + "line 58 50 116 50 pen=black,4\n" + kEnd},
      {"a form feed, whose page is the document's first",
       "A\x18\x0c"
       "B\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + Text(0, 0, 'B') + kEnd},
      {"a form feed alone", "A\x18\x0c\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + kEnd},
      {"a last single-byte line of a character", "A\x18\r\nB",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + Text(0, 100, 'B') + kEnd},
      {"a last single-byte line of a form feed", "A\x18\r\n\x0c",
       kPortrait + Text(0, 0, 'A') + kEnd + kLandscape + kEnd},
      {"a last single-byte line of a blank, on a full page", "A\x18\r\n ",
       "begin portrait 150x7016 dpi=600\n" + Text(0, 0, 'A') + kEnd, "150x7016"},
      // Codes that need no document still act: the bold font, and a second code 24 that
      // turns the orientation back to portrait.
      {"after codes that need no document",
       "A\x18\x02\x18"
       "B\r\n",
       kPortrait + Text(0, 0, 'A') + kEnd + kPortrait + Text(58, 0, 'B', kBold) + kEnd},
  });
}

// A last line of a single byte gets a page of its own on a full page only when it puts
// something on paper; a blank does so only under underline.
TEST(PageBreak, BeforeALastSingleByteLineOnlyWhenItPrints) {
  ExpectPrints({
      {"a character", "A\r\nB",
       "begin portrait 4961x150 dpi=600\n" + Text(0, 0, 'A') + kPage + Text(0, 0, 'B') + kEnd,
       "4961x150"},
      {"a blank", "A\r\n ", "begin portrait 4961x150 dpi=600\n" + Text(0, 0, 'A') + kEnd,
       "4961x150"},
      {"a blank under underline", "\x13\x41\r\n ",
       "begin portrait 4961x150 dpi=600\n" + Text(0, 0, 'A', "-100,-58,400,0,1") + kPage +
           Text(0, 0, ' ', "-100,-58,400,0,1") + kEnd,
       "4961x150"},
  });
}

}  // namespace
}  // namespace lentar::testing
