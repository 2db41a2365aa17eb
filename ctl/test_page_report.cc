#include "ctl/test_page_report.h"

#include <charconv>
#include <vector>

namespace lentar::ctl {
namespace {

// Wider than any paper: the printable area's right edge cuts the lines.
constexpr std::size_t kColumns = 250;

// The box-drawing bytes of code page 852.
constexpr char kCorner = '\xDA';
constexpr char kHorizontal = '\xC4';
constexpr char kTee = '\xC2';
constexpr char kVertical = '\xB3';
constexpr char kBottomCorner = '\xC0';
constexpr char kBottomTee = '\xC1';
// The control codes of the type styles.
constexpr char kBoldCode = '\x02';
constexpr char kWideCode = '\x11';
constexpr char kUnderlineCode = '\x13';
constexpr char kItalicCode = '\x17';
constexpr char kNarrowCode = '\x05';

// The page's texts, in code page 852.
// lentar - zkušební strana
constexpr char kTitle[] =
    "lentar - zku\xE7"
    "ebn\xA1 strana";
// Tiskárna:
constexpr char kPrinterLabel[] = "Tisk\xA0rna: ";
// Nastavení LENTAR98.INI: měřítko
constexpr char kSettingsLabel[] = "Nastaven\xA1 LENTAR98.INI: m\xD8\xFD\xA1tko ";
//  %, horní okraj
constexpr char kTopLabel[] = " %, horn\xA1 okraj ";
// , levý okraj
constexpr char kLeftLabel[] = ", lev\xEC okraj ";
// Rámeček začíná tam, kde každá sestava; čáry končí na okraji tisknutelné plochy.
constexpr char kFrameNote[] =
    "R\xA0me\x9F"
    "ek za\x9F\xA1n\xA0 tam, kde ka\xA7"
    "d\xA0 sestava; \x9F\xA0ry kon\x9F\xA1 na okraji tisknuteln\x82 plochy.";
// Písmena:  ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ  áčďéěíňóřšťúůýž  ÄÖÜäöüß
constexpr char kLetters[] =
    "P\xA1smena:  \xB5\xAC\xD2\x90\xB7\xD6\xD5\xE0\xFC\xE6\x9B\xE9\xDE\xED\xA6  "
    "\xA0\x9F\xD4\x82\xD8\xA1\xE5\xA2\xFD\xE7\x9C\xA3\x85\xEC\xA7  \x8E\x99\x9A\x84\x94\x81\xE1";
// Písmo:    normální
constexpr char kTypes[] = "P\xA1smo:    norm\xA0ln\xA1  ";
// tučné
constexpr char kBold[] = "tu\x9Fn\x82";
// kurzíva
constexpr char kItalic[] = "kurz\xA1va";
// podtržené
constexpr char kUnderline[] =
    "podtr\xA7"
    "en\x82";
// široké
constexpr char kWide[] = "\xE7irok\x82";
// úzké
constexpr char kNarrow[] = "\xA3zk\x82";
// Stíny:    ░░░░░░  ▒▒▒▒▒▒  ▓▓▓▓▓▓  ██████  ▄▄▄▄▄▄  ▀▀▀▀▀▀  ■
constexpr char kShades[] =
    "St\xA1ny:    \xB0\xB0\xB0\xB0\xB0\xB0  \xB1\xB1\xB1\xB1\xB1\xB1  \xB2\xB2\xB2\xB2\xB2\xB2  "
    "\xDB\xDB\xDB\xDB\xDB\xDB  \xDC\xDC\xDC\xDC\xDC\xDC  \xDF\xDF\xDF\xDF\xDF\xDF  \xFE";
// ┌──────┬──────┐  ╔══════╦══════╗
constexpr char kTable1[] =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xBF  "
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xBB";
// │ A1   │ B1   │  ║ A1   ║ B1   ║
constexpr char kTable2[] = "\xB3 A1   \xB3 B1   \xB3  \xBA A1   \xBA B1   \xBA";
// ├──────┼──────┤  ╠══════╬══════╣
constexpr char kTable3[] =
    "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xB4  "
    "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xCD\xB9";
// │ A2   │ B2   │  ║ A2   ║ B2   ║
constexpr char kTable4[] = "\xB3 A2   \xB3 B2   \xB3  \xBA A2   \xBA B2   \xBA";
// └──────┴──────┘  ╚══════╩══════╝
constexpr char kTable5[] =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xD9  "
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xBC";

// A number's digits, as a report writes it: the full stop as the decimal separator.
std::string Number(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

//  with every byte that is no printable ASCII as "?": a name goes onto the page in
// the host's code page.
std::string Printable(const std::string& text) {
  std::string printable = text;
  for (char& c : printable) {
    if (c < ' ' || c > '~')
      c = '?';
  }
  return printable;
}

// The frame's edge across the page, with a tee every ten columns.
std::string Edge(char corner, char tee) {
  std::string edge(1, corner);
  for (std::size_t column = 2; column <= kColumns; ++column)
    edge += column % 10 == 1 ? tee : kHorizontal;
  return edge;
}

// The numbers of the columns, each ending in the column it counts.
std::string Ruler() {
  std::string ruler(kColumns, ' ');
  ruler[0] = kVertical;
  for (std::size_t column = 10; column <= kColumns; column += 10) {
    const std::string number = std::to_string(column);
    ruler.replace(column - number.size(), number.size(), number);
  }
  return ruler;
}

}  // namespace

std::string TestPageReport(int lines, const TestPageFacts& facts) {
  const std::string styles = std::string(kTypes) + kBoldCode + kBold + kBoldCode + "  " +
                             kItalicCode + kItalic + kItalicCode + "  " + kUnderlineCode +
                             kUnderline + kUnderlineCode + "  " + kWideCode + kWide + kWideCode +
                             "  " + kNarrowCode + kNarrow + kNarrowCode;
  const std::vector<std::string> content = {
      std::string(1, kBoldCode) + kTitle + kBoldCode,
      kPrinterLabel + (facts.printer.empty() ? std::string("-") : Printable(facts.printer)),
      kSettingsLabel + Number(facts.scale) + kTopLabel + Number(facts.top_margin) + kLeftLabel +
          Number(facts.left_margin),
      kFrameNote,
      "",
      kLetters,
      styles,
      "",
      kTable1,
      kTable2,
      kTable3,
      kTable4,
      kTable5,
      "",
      kShades,
      "",
  };
  std::vector<std::string> page = {Edge(kCorner, kTee), Ruler()};
  for (int line = 3; line < lines; ++line) {
    std::string number = std::to_string(line);
    number.insert(0, 3 - std::min<std::size_t>(3, number.size()), ' ');
    const std::size_t index = static_cast<std::size_t>(line - 3);
    std::string text;
    if (index < content.size()) {
      text = content[index];
    } else {
      // The grid of the cells: every column its digit.
      for (std::size_t column = 6; column <= kColumns; ++column)
        text += static_cast<char>('0' + column % 10);
    }
    page.push_back(kVertical + number + " " + text);
  }
  if (lines > 2)
    page.push_back(Edge(kBottomCorner, kBottomTee));
  page.resize(static_cast<std::size_t>(std::max(lines, 1)));
  std::string report;
  for (const std::string& line : page)
    report += line + "\r\n";
  return report;
}

}  // namespace lentar::ctl
