/*
 * Checks that PdfTextString writes ASCII as a literal string and other text as UTF-16BE hex digits
 * after FEFF; ASCII that holds parentheses takes the hex form too, which needs no escapes.
 */
#include "backends/pdf/pdf_text_string.h"

#include <gtest/gtest.h>

namespace lentar::platform {
namespace {

TEST(PdfTextString, IsPlainAsciiOrUtf16WithItsByteOrderMark) {
  struct Case {
    const char* text;
    const char* pdf;
  };
  // U+1F4C4 less 0x10000 is 0xF4C4, which splits into the surrogates D83D and DCC4.
  const Case cases[] = {
      {"report", "(report)"},
      {"", "()"},
      {"a(b)", "<FEFF0061002800620029>"},
      {"V\xC3\xBDkaz", "<FEFF005600FD006B0061007A>"},  // UTF-8
      {"V\xFDkaz", "<FEFF005600FD006B0061007A>"},      // no UTF-8: Latin-1
      {"\xF0\x9F\x93\x84", "<FEFFD83DDCC4>"},          // beyond 16 bits
      {"\xE0\x80\xAF", "<FEFF00E0008000AF>"},          // an overlong form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(backends::pdf::PdfTextString(c.text), c.pdf);
  }
}

}  // namespace
}  // namespace lentar::platform
