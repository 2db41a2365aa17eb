/*
 * Checks, byte for byte, the text operators that PdfPageText writes for a page. The fixture loads
 * one installed face in three variants and makes six fonts of them, and each case shows single
 * characters in fonts picked by index. Meanwhile a callback notes every request for a face's
 * resource name, and the faces note the codes they were used for. All three are joined into one
 * string for the comparison, so a name asked for once too often fails a case even if the content
 * is right. The faces are shared by the cases and must forget their codes before each.
 */
#include "backends/pdf/pdf_page_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/pdf/font_locator.h"

namespace lentar::backends::pdf {
namespace {

// Liberation Mono (as fontconfig gives "Courier New") upright, emboldened and slanted, each
// printed in cells of 60 pixels, its baseline 80 pixels below the top of the cell.
class PdfPageTextTest : public ::testing::Test {
 protected:
  // Not a constructor, because the ASSERT macros return from the function and cannot be used in
  // one.
  void SetUp() override {
    const std::optional<FaceLocation> regular = FontLocator("").Locate(
        {"Courier New", 400, false}, [](const FaceLocation&) { return true; });
    ASSERT_TRUE(regular.has_value());
    FaceLocation bold = *regular;
    bold.embolden = true;
    FaceLocation italic = *regular;
    italic.slant = 0.2;
    const std::pair<const char*, FaceLocation> variants[] = {
        {"R", *regular}, {"B", bold}, {"I", italic}};
    for (const auto& [name, location] : variants) {
      faces_.push_back(PdfFace::Load(location, face_cache_));
      ASSERT_NE(faces_.back(), nullptr);
      // Keyed by address, which stays the same when faces_ grows, as only the unique_ptrs move.
      names_[faces_.back().get()] = name;
    }
    for (const auto& face : faces_) {
      for (const double size : {100.0, 50.0}) {
        PdfFont& font = fonts_.emplace_back();
        font.face = face.get();
        font.size = size;
        // The same at both sizes, so they share a baseline and a change of size within a line
        // needs no move.
        font.ascent = 80;
        font.advances.fill(60);
        font.pdf_advances.fill(60);
      }
    }
  }

  // Must stay declared before face_cache_, which is initialised with it.
  CacheDirectory no_cache_{""};
  FaceCache face_cache_{no_cache_};
  std::vector<std::unique_ptr<PdfFace>> faces_;
  std::map<const PdfFace*, std::string> names_;
  std::vector<PdfFont> fonts_;  // of each face, at 100 and at 50 pixels
};

// Indexes into fonts_, which SetUp fills face by face with 100 pixels before 50: twice the face's
// place, plus one for the small size. Italic, the third face, is 2 * 2 + 0 = 4.
constexpr int kRegular = 0;
constexpr int kSmall = 1;
constexpr int kBold = 2;
constexpr int kItalic = 4;
constexpr int kEnd = -1;   // End
constexpr int kPage = -2;  // End and BeginPage

TEST_F(PdfPageTextTest, WritesRunsAndTheTextStateWhereTheyChange) {
  struct Step {
    int font;  // kRegular..., or kEnd, kPage
    std::int32_t x = 0;
    std::int32_t y = 0;
    char code = 0;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The content of the last page (after End), then the resources asked for and the codes
    // that the page used, in that order.
    std::string expected;
  };
  const Case cases[] = {
      {"neighbouring cells are one string",
       {{kRegular, 0, 0, 'A'}, {kRegular, 60, 0, 'B'}},
       "BT\n/R 100 Tf\n1 0 0 -1 0 80 Tm\n[(AB)]TJ\nET\n|R|AB"},
      {"a string holds the bytes, the parentheses, backslash, CR and LF escaped",
       {{kRegular, 0, 0, '('},
        {kRegular, 60, 0, ')'},
        {kRegular, 120, 0, '\\'},
        {kRegular, 180, 0, '\r'},
        {kRegular, 240, 0, '\n'},
        {kRegular, 300, 0, '\xE8'}},
       "BT\n/R 100 Tf\n1 0 0 -1 0 80 Tm\n[(\\(\\)\\\\\\r\\n\xE8)]TJ\nET\n|R|\n\r()\\\xE8"},
      {"blank cells between are blank glyphs",
       {{kRegular, 0, 0, 'A'}, {kRegular, 180, 0, 'B'}},
       "BT\n/R 100 Tf\n1 0 0 -1 0 80 Tm\n[(A  B)]TJ\nET\n|R| AB"},
      {"a step of no whole cell is an adjustment",
       {{kRegular, 0, 0, 'A'}, {kRegular, 90, 0, 'B'}},
       "BT\n/R 100 Tf\n1 0 0 -1 0 80 Tm\n[(A)-300(B)]TJ\nET\n|R|AB"},
      {"a new line is a move from the line before",
       {{kRegular, 0, 0, 'A'}, {kRegular, 120, 100, 'B'}},
       "BT\n/R 100 Tf\n1 0 0 -1 0 80 Tm\n[(A)]TJ\n120 -100 Td\n[(B)]TJ\nET\n|R|AB"},
      {"another size on the line changes the font only",
       {{kRegular, 0, 0, 'A'}, {kSmall, 60, 0, 'B'}},
       "BT\n/R 100 Tf\n1 0 0 -1 0 80 Tm\n[(A)]TJ\n/R 50 Tf\n[(B)]TJ\nET\n|R R|AB"},
      {"an emboldened face is stroked too, the face after it no longer",
       {{kBold, 0, 0, 'A'}, {kRegular, 60, 0, 'B'}},
       "BT\n/B 100 Tf\n4.167 w 2 Tr\n1 0 0 -1 0 80 Tm\n[(A)]TJ\n/R 100 Tf\n0 Tr\n[(B)]TJ\n"
       "ET\n|B R|AB"},
      {"a slanted face is placed by the text matrix on every line",
       {{kItalic, 0, 0, 'A'}, {kItalic, 0, 100, 'B'}},
       "BT\n/I 100 Tf\n1 0 0.2 -1 0 80 Tm\n[(A)]TJ\n1 0 0.2 -1 0 180 Tm\n[(B)]TJ\nET\n|I|AB"},
      {"a text object after the end starts at the origin, in the font it had",
       {{kRegular, 0, 0, 'A'}, {kEnd}, {kRegular, 60, 0, 'B'}},
       "BT\n/R 100 Tf\n1 0 0 -1 0 80 Tm\n[(A)]TJ\nET\nBT\n1 0 0 -1 60 80 Tm\n[(B)]TJ\nET\n"
       "|R|AB"},
      {"every page starts from the initial text state",
       {{kBold, 0, 0, 'A'}, {kPage}, {kBold, 0, 0, 'B'}},
       "BT\n/B 100 Tf\n4.167 w 2 Tr\n1 0 0 -1 0 80 Tm\n[(B)]TJ\nET\n|B B|AB"},
      {"a page without text has none", {}, "||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string asked;
    // Returns a reference, so the name must outlive the call; it lives in names_.
    PdfPageText text([&](PdfFace& face) -> const std::string& {
      asked += (asked.empty() ? "" : " ") + names_.at(&face);
      return names_.at(&face);
    });
    for (const auto& face : faces_)
      face->Forget();
    std::string content;
    text.BeginPage();
    for (const Step& step : c.steps) {
      if (step.font >= 0) {
        // The code goes through uint8_t because '\xE8' is negative where char is signed.
        text.Show(content, fonts_[static_cast<std::size_t>(step.font)], step.x, step.y,
                  static_cast<std::uint8_t>(step.code));
        continue;
      }
      text.End(content);
      // The content is dropped but not the requests or the codes, which is why the case with two
      // pages expects "B B" and "AB" beside the second page's text alone.
      if (step.font == kPage) {
        content.clear();
        text.BeginPage();
      }
    }
    // Also reached with no text object open, as in the case without steps, and must then write
    // nothing.
    text.End(content);
    std::string used;
    // Collects the codes in ascending order whatever the order shown, so LF and CR come before the
    // parentheses in the expected string.
    for (std::size_t code = 0; code < 256; ++code) {
      if (std::any_of(faces_.begin(), faces_.end(),
                      [code](const auto& face) { return face->used()[code]; }))
        used += static_cast<char>(code);
    }
    EXPECT_EQ(content + "|" + asked + "|" + used, c.expected);
  }
}

}  // namespace
}  // namespace lentar::backends::pdf
