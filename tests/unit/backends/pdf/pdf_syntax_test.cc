/*
 * Runs short chains of calls on the PDF token writer and compares the whole text they leave. A
 * PdfSyntax is built over a caller's std::string and appends to it, so the tests read the result
 * from that string and not from the writer. The spacing cases sit in one table that pairs a chain
 * with its exact output; a separate test takes numbers that must be refused with a PrinterError.
 */
#include "backends/pdf/pdf_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/printer.h"

namespace lentar::backends::pdf {
namespace {

TEST(PdfSyntax, SpacesTokensOnlyWherePdfNeedsIt) {
  struct Case {
    const char* name;
    std::string before;  // what the string held already
    std::function<void(PdfSyntax&)> write;
    std::string expected;
  };
  const Case cases[] = {
      {"names", "", [](PdfSyntax& out) { out.Name("Type").Name("Page"); }, "/Type/Page"},
      {"a number after a name", "",
       [](PdfSyntax& out) { out.Name("Count").Integer(3).Name("Kids"); }, "/Count 3/Kids"},
      {"references in an array", "",
       [](PdfSyntax& out) { out.BeginArray().Reference(1).Reference(12).EndArray(); },
       "[1 0 R 12 0 R]"},
      {"dictionaries in a dictionary", "",
       [](PdfSyntax& out) {
         out.BeginDictionary().Name("Parent").Reference(3).Name("Resources");
         out.BeginDictionary().EndDictionary().EndDictionary();
       },
       "<</Parent 3 0 R/Resources<<>>>>"},
      {"a content line of two operators", "",
       [](PdfSyntax& out) {
         // The second argument limits the decimals: 4.16666 with 3 comes out rounded as 4.167.
         out.Number(4.16666, 3).Operator("w").Integer(2).Operator("Tr").NewLine();
       },
       "4.167 w 2 Tr\n"},
      {"operators after a name and after a line", "",
       [](PdfSyntax& out) {
         out.Name("Pattern").Operator("cs").Name("P5").Operator("scn").NewLine();
         out.Operator("f").NewLine();
       },
       "/Pattern cs/P5 scn\nf\n"},
      {"a glyph run", "",
       [](PdfSyntax& out) {
         // The second argument of HexString is a width in bytes, so 0x2A in 2 bytes is padded to
         // 002A. The angle brackets delimit the number -12.5, which therefore needs no spaces.
         out.BeginArray().HexString(0x2A, 2).Number(-12.5, 1).HexString(0x2B, 2).EndArray();
         out.Operator("TJ");
       },
       "[<002A>-12.5<002B>]TJ"},
      {"a literal string written piece by piece", "",
       [](PdfSyntax& out) {
         out.BeginArray().BeginString();
         // The cast makes 0xE8 the byte value 232 even where char is signed. That byte is expected
         // unescaped, while parentheses, the backslash, CR and LF get a backslash escape.
         for (const char c : std::string("a(b)\\\r\n\xE8"))
           out.StringByte(static_cast<std::uint8_t>(c));
         out.EndString().Number(-12.5, 1).BeginString().StringByte('c').EndString().EndArray();
       },
       "[(a\\(b\\)\\\\\\r\\n\xE8)-12.5(c)]"},
      {"a hex string written piece by piece", "",
       [](PdfSyntax& out) {
         out.BeginHexString().HexBytes(0xFEFF, 2).HexBytes(0x41, 2).EndHexString();
       },
       "<FEFF0041>"},
      {"the last bytes of a value", "",
       [](PdfSyntax& out) {
         // A value wider than its byte count loses its high bytes: 0x12345678 in 2 bytes leaves
         // 5678.
         out.HexString(0x12345678, 2).HexString(0xAB, 1).HexString(0x0102ABCD, 4);
       },
       "<5678><AB><0102ABCD>"},
      {"after a name written before", "/F1", [](PdfSyntax& out) { out.Integer(12); }, "/F1 12"},
      {"after a line written before", "q\n", [](PdfSyntax& out) { out.Integer(1); }, "q\n1"},
      {"after a delimiter written before", "]", [](PdfSyntax& out) { out.Integer(1); }, "]1"},
      {"tokens written already, in an array and after an operator", "",
       [](PdfSyntax& out) {
         out.Operator("q").Tokens("0.12 0 0 -0.12 0 792").Operator("cm").Name("Matrix");
         out.BeginArray().Tokens("1 0 0 1 0 0").EndArray();
       },
       "q 0.12 0 0 -0.12 0 792 cm/Matrix[1 0 0 1 0 0]"},
      {"entries written already", "",
       [](PdfSyntax& out) { out.Name("Filter").Tokens("/Length1 5").Tokens("").Integer(1); },
       "/Filter/Length1 5 1"},
      {"text strings", "",
       [](PdfSyntax& out) {
         out.Name("Title").Text("Report").Name("Subject").Text("V\xC3\xBDkaz");
       },
       "/Title(Report)/Subject<FEFF005600FD006B0061007A>"},
      {"a space where none is needed", "",
       [](PdfSyntax& out) {
         // Space writes its blank even between two closing brackets, where the syntax needs none.
         out.Name("W").BeginArray().Integer(3).BeginArray().Integer(600).EndArray().Space();
         out.EndArray();
       },
       "/W[3[600] ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is filled before the writer is built over it. The rows that start with text show
    // that spacing follows from how the string ends: 12 after "/F1" gets a space, 1 after "]" gets
    // none.
    std::string text = c.before;
    PdfSyntax out(text);
    c.write(out);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(PdfSyntax, RefusesANumberThatNoPageHolds) {
  // Infinity and NaN have no PDF notation; 2e12 is finite, so the refusal covers size too.
  for (const double value : {HUGE_VAL, std::nan(""), 2e12}) {
    SCOPED_TRACE(value);
    std::string text = "/Width";
    EXPECT_THROW(PdfSyntax(text).Number(value, 2), platform::PrinterError);
  }
}

}  // namespace
}  // namespace lentar::backends::pdf
