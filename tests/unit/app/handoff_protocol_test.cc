/*
 * Checks the text forms of the hand-off by writing and reading them back, and by tables of texts
 * that the parsers must refuse. A last table maps printer names to whether the job is handed off
 * and to which queue. The tests share only the token, so they can run in any order.
 */
#include "app/handoff_protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lentar::app {
namespace {

constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

TEST(HandOffProtocol, ThePointReadsBackAsWrittenAndAnythingElseIsRefused) {
  const auto point = ParseHandOffPoint(FormatHandOffPoint({40123, kToken}));
  ASSERT_TRUE(point);
  EXPECT_EQ(point->port, 40123);
  EXPECT_EQ(point->token, kToken);
  const std::string token = kToken;
  // Ports 0 and 65536 lie just outside 1 to 65535. The doubled space and the final newline are
  // refused too, so the parser must not trim.
  for (const std::string& text : std::initializer_list<std::string>{
           "", "40123", "40123 ", "0 " + token, "65536 " + token, "-1 " + token, "4x " + token,
           "40123 0123456789abcde", "40123 " + token + token + "0", "40123 0123456789ABCDEF",
           "40123  " + token, "40123 " + token + "\n"}) {
    EXPECT_FALSE(ParseHandOffPoint(text)) << text;
  }
}

TEST(HandOffProtocol, OnlyAWholeExitLineGivesACode) {
  EXPECT_EQ(TakeLine(kToken), std::string("take ") + kToken + "\n");
  for (const int code : {0, 1, 2, 255})
    EXPECT_EQ(ParseExitLine(ExitLine(code)), code);
  // "exit 1 2\n" fails a parser that stops after the first number and returns 1.
  for (const char* text : {"", "exit", "exit ", "exit x\n", "exit 1 2\n", "go\n", "EXIT 0\n"})
    EXPECT_FALSE(ParseExitLine(text)) << text;
}

// Wine's printers are the CUPS queues of the same names; the printers of lentar.exe's own
// kinds stay with it.
TEST(HandOffProtocol, GdiPrintersAreTheCupsQueuesOfTheSameNames) {
  struct Case {
    std::optional<std::string> windows;
    bool hands_off;
    // Empty with `hands_off` true means that no queue was named.
    std::optional<std::string> native;
  };
  // Unset and "" differ: only the unset name is handed off.
  const Case cases[] = {
      {std::nullopt, true, std::nullopt},
      {"gdi", true, std::nullopt},
      {"gdi:", true, std::nullopt},
      {"gdi:failq", true, "cups:failq"},
      {"gdi:HP LaserJet", true, "cups:HP LaserJet"},
      {"trace:C:\\trace.txt", false, std::nullopt},
      {"cups:cap", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const NativePrinter printer = NativePrinterFor(c.windows);
    EXPECT_EQ(printer.hands_off, c.hands_off) << c.windows.value_or("(unset)");
    EXPECT_EQ(printer.printer, c.native) << c.windows.value_or("(unset)");
  }
}

}  // namespace
}  // namespace lentar::app
