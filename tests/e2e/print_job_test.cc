// The agent run as the host runs it: the whole trace, the message, the exit code and whether
// the spool file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/agent_run.h"
#include "tests/support/trace_lines.h"

namespace lentar::testing {
namespace {

// Copies of a job follow one another in a single trace, so the trace of several copies is that of
// one repeated; a count of 0 gives an empty string.
std::string Times(int count, const std::string& text) {
  std::string result;
  for (int i = 0; i < count; ++i)
    result += text;
  return result;
}

// Prints `spool` and expects `trace`, no message, exit code 0 and the spool file erased.
void ExpectPrinted(const std::string& spool, const std::string& trace,
                   const std::map<std::string, std::string>& environment = {}) {
  // A fresh sandbox for every call keeps the cases of a table apart: a spool file left by one case
  // can't decide the check for job.spl in the next.
  Sandbox sandbox;
  const AgentResult result = sandbox.Print(spool, environment);
  EXPECT_EQ(result.out, trace);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(sandbox.Exists("job.spl"));
}

TEST(PrintJob, RefusesAWrongCommandLine) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"$"}, {"$", "job.spl", "x"}, {"#", "job.spl"}, {"$$", "job.spl"}, {"job.spl", "$"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::Message() << arguments.size() << " arguments");
    Sandbox sandbox;
    sandbox.WriteFile("job.spl", "A\r\n");
    // The table holds the plain word "job.spl" because the sandbox's path is known only at run
    // time. Swapping in the path of the file just written means that the spool file exists, so a
    // refusal comes from the arguments and not from a missing file.
    std::vector<std::string> absolute = arguments;
    for (std::string& argument : absolute) {
      if (argument == "job.spl")
        argument = sandbox.SpoolPath();
    }
    // Tracing to standard output makes any printing visible, so the empty output below shows that
    // nothing was printed.
    const AgentResult result = sandbox.Run(absolute, {{"LENTAR_PRINTER", "trace:-"}});
    EXPECT_EQ(result.err, "lentar: Pro tisk z programu VERMIO.\n");
    // A refused command line still ends with 0; only the message and the spool file left in place
    // tell it from a printed job.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(sandbox.Exists("job.spl"));
  }
}

TEST(PrintJob, PrintsAsManyCopiesAsTheHeaderAsks) {
  struct Case {
    std::string header;
    int copies;
  };
  // The first positive count holds: 0, a missing number and -4 leave the count open for a later
  // line, while the 5 after a 2 is ignored. The space before the number is optional, "$A" is
  // hexadecimal 10, and the command is matched in lower case only. A negative number followed by a
  // space is the odd one out: "-2 " gives 2 copies, where "-4" gives 1.
  const Case cases[] = {
      {"", 1},
      {".ti 3\r\n", 3},
      {".ti3\r\n", 3},
      {".ti 1\r\n", 1},
      {".ti 0\r\n.ti 2\r\n", 2},
      {".ti 2\r\n.ti 5\r\n", 2},
      {".ti -4\r\n", 1},
      {".ti\r\n.ti 2\r\n", 2},
      {".ti -2 \r\n", 2},
      {".ti $A\r\n", 10},
      {".TI 3\r\n", 1},
      {".\r\n.xy 4\r\n.ti 2\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("header \"" + c.header + "\"");
    // Each copy is a document of its own, so the begin and end lines are repeated along with the
    // text.
    ExpectPrinted(c.header + "A\r\n",
                  Times(c.copies, kA4Portrait + TraceText(0, 0, 'A') + "end\n"));
  }
}

TEST(PrintJob, ReadsTheHeaderAndTheLandscapeMarker) {
  struct Case {
    const char* name;
    std::string spool;
    std::string trace;
  };
  // Unlike .ti, the last .po line wins: .po 2 after .po 5 moves the text to x 116. Blanks leave no
  // trace line but still take their cell, so in ".ti 3" the "3" is the fifth character and stands
  // at 4 * 58 = 232. A code 24 in the body ends the document and begins another even if the page
  // is landscape already, and the line position goes on: B is at y 100, not 0.
  const Case cases[] = {
      {"an empty spool file", "", kA4Portrait + std::string("end\n")},
      {"header lines only", ".ti 2\r\n.po 3\r\n", Times(2, kA4Portrait + std::string("end\n"))},
      {"the last of two .po lines, on every copy", ".ti 2\r\n.po 5\r\n.po 2\r\nA\r\n",
       Times(2, kA4Portrait + TraceText(116, 0, 'A') + "end\n")},
      {"an empty first line is printed", "\r\nA\r\n",
       kA4Portrait + TraceText(0, 100, 'A') + "end\n"},
      {"a header line after the first line is text", "A\r\n.ti 3\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + TraceText(0, 100, '.') + TraceText(58, 100, 't') +
           TraceText(116, 100, 'i') + TraceText(232, 100, '3') + "end\n"},
      {"the marker line starts a landscape document", "\x18XYZ\r\nA\r\n",
       kA4Landscape + TraceText(0, 0, 'A') + "end\n"},
      {"header lines after the marker are text", "\x18\r\n.ti 3\r\n",
       kA4Landscape + TraceText(0, 0, '.') + TraceText(58, 0, 't') + TraceText(116, 0, 'i') +
           TraceText(232, 0, '3') + "end\n"},
      {"the marker after the header, on every copy", ".ti 2\r\n\x18\r\nA",
       Times(2, kA4Landscape + TraceText(0, 0, 'A') + "end\n")},
      // Code 24 in the body switches to landscape; the second copy starts there.
      {"the orientation carries over to the next copy",
       ".ti 2\r\nA\r\n\x18"
       "B\r\nC\r\n",
       kA4Portrait + TraceText(0, 0, 'A') + "end\n" + kA4Landscape + TraceText(0, 100, 'B') +
           TraceText(0, 200, 'C') + "end\n" + kA4Landscape + TraceText(0, 0, 'A') + "end\n" +
           kA4Landscape + TraceText(0, 100, 'B') + TraceText(0, 200, 'C') + "end\n"},
      {"every copy starts plain", ".ti 2\r\nA\x02\x11\r\nB\r\n",
       Times(2, kA4Portrait + TraceText(0, 0, 'A') + TraceText(0, 100, 'B', "-100,-116,700,0,0") +
                    "end\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPrinted(c.spool, c.trace);
  }
}

// A line fits if its top plus the line height is at most the page height: C at y 200 needs 200 +
// 100 = 300 pixels. The new page is put off until something needs it, so closing line ends and
// control bytes add none, while a form feed starts one at once.
TEST(PrintJob, StartsANewPageWhenTheNextLineWouldNotFit) {
  // Lines of 100 pixels: three fit exactly on a page 300 pixels high, two on one of 299.
  struct Case {
    const char* name;
    const char* page;
    std::string spool;
    std::string trace;
  };
  const std::string abc = TraceText(0, 0, 'A') + TraceText(0, 100, 'B') + TraceText(0, 200, 'C');
  // With lines of 75 pixels, D at y 225 ends at exactly 300 and stays, and E would begin at 300
  // and moves on. A .po 5 margin is at x 291, not 5 * 58 = 290, so it can't be worked out from
  // whole cells. Bytes after a 26 are not printed.
  const Case cases[] = {
      {"a line that ends on the page's edge fits", "1000x300", "A\r\nB\r\nC\r\n", abc},
      {"one pixel lower it goes on the next page", "1000x299", "A\r\nB\r\nC\r\n",
       TraceText(0, 0, 'A') + TraceText(0, 100, 'B') + "page\n" + TraceText(0, 0, 'C')},
      {"a full page and a further line", "1000x300", "A\r\nB\r\nC\r\nD\r\n",
       abc + "page\n" + TraceText(0, 0, 'D')},
      {"no empty page after a last CR LF and 26", "1000x300", "A\r\nB\r\nC\r\n\x1a", abc},
      {"no empty page before a last CR", "1000x300", "A\r\nB\r\nC\r\n\r", abc},
      {"a last form feed starts the page itself", "1000x300", "A\r\nB\r\nC\r\n\x0c",
       abc + "page\n"},
      {"a last control byte gets no page", "1000x300", "A\r\nB\r\nC\r\n\x03", abc},
      // A last single printable byte would otherwise be printed below the page.
      {"a last printable byte gets its page", "1000x300", "A\r\nB\r\nC\r\nD",
       abc + "page\n" + TraceText(0, 0, 'D')},
      {"a last printable byte before a 26", "1000x300",
       "A\r\nB\r\nC\r\nD\x1a"
       "EF",
       abc + "page\n" + TraceText(0, 0, 'D')},
      {"the next page starts at the margins", "1000x300", ".po 5\r\nA\r\nB\r\nC\r\nD\r\n",
       TraceText(291, 0, 'A') + TraceText(291, 100, 'B') + TraceText(291, 200, 'C') + "page\n" +
           TraceText(291, 0, 'D')},
      // Code 20 shortens the lines to 75 pixels from the end of the first line on.
      {"the line height after the line counts", "1000x300", "A\x14\r\nB\r\nC\r\nD\r\nE\r\n",
       TraceText(0, 0, 'A') + TraceText(0, 75, 'B', "-75,-58,400,0,0") +
           TraceText(0, 150, 'C', "-75,-58,400,0,0") + TraceText(0, 225, 'D', "-75,-58,400,0,0") +
           "page\n" + TraceText(0, 0, 'E', "-75,-58,400,0,0")},
      {"a last line of two bytes", "1000x300", "A\r\nB\r\nC\r\nDE",
       abc + "page\n" + TraceText(0, 0, 'D') + TraceText(58, 0, 'E')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The begin line is built here because kA4Portrait holds the A4 size, and each case sets its
    // own page.
    ExpectPrinted(c.spool,
                  "begin portrait " + std::string(c.page) + " dpi=600\n" + c.trace + "end\n",
                  {{"LENTAR_PAGE", c.page}});
  }
}

TEST(PrintJob, OpensAndErasesALongPathWhole) {
  // The first 255 characters of the path name another file, which must stay untouched.
  Sandbox sandbox;
  // The length is split over a directory and a file because a single file name may have no more
  // than 255 bytes. The relative name alone has 120 + 1 + 200 + 4 = 325 characters, so the whole
  // path passes 255 wherever the sandbox lies.
  const std::string directory = std::string(120, 'd') + "/";
  std::filesystem::create_directory(sandbox.PathOf(directory));
  const std::string name = directory + std::string(200, 'n') + ".spl";
  ASSERT_GT(sandbox.PathOf(name).size(), 255u);
  // The path is cut as a whole and the sandbox's part then taken off, since WriteFile and Exists
  // take names relative to the sandbox.
  const std::string cut = sandbox.PathOf(name).substr(0, 255).substr(sandbox.dir().size());
  // The two files differ in their text, so the trace tells which one was opened: L for the whole
  // path, S for the cut one.
  sandbox.WriteFile(name, "L\r\n");
  sandbox.WriteFile(cut, "S\r\n");
  const AgentResult result =
      sandbox.Run({"$", sandbox.PathOf(name)}, {{"LENTAR_PRINTER", "trace:-"}});
  EXPECT_EQ(result.out, kA4Portrait + TraceText(0, 0, 'L') + "end\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
  // Opening and erasing are checked separately, as a path cut only when erasing would still print
  // L but remove the wrong file.
  EXPECT_FALSE(sandbox.Exists(name));
  EXPECT_TRUE(sandbox.Exists(cut));
}

TEST(PrintJob, CutsTheMessageAbout255CharactersAtACharacterBoundary) {
  Sandbox sandbox;
  const std::string& directory = sandbox.dir();
  // The directory's size in bytes is used below as its number of characters, which holds only for
  // ASCII.
  for (const char c : directory)
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the count below takes one byte a character";
  // This also keeps the unsigned subtraction below from wrapping: 255 - 29 - 199 still leaves 27.
  ASSERT_LT(directory.size(), 200u) << "the cut must fall inside the file name";
  std::string name;
  for (int i = 0; i < 250; ++i)
    name += "ž";  // a name too long for the file system: the file cannot be opened
  const AgentResult result = sandbox.Run({"$", directory + name});
  const std::string prefix = "Chyba: Nemohu otevřít soubor ";  // 29 characters
  std::string kept = directory;
  // For a directory of 30 characters, 255 - 29 - 30 = 196 letters are kept. Each takes two bytes
  // in UTF-8, so a limit counted in bytes would keep fewer. The "Lentar04: " in front is not part
  // of the 255.
  for (std::size_t i = 0; i < 255 - 29 - directory.size(); ++i)
    kept += "ž";
  EXPECT_EQ(result.err, "Lentar04: " + prefix + kept + "\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
}

TEST(PrintJob, ReportsASpoolFileThatCannotBeOpened) {
  Sandbox sandbox;
  // POSIX lets a directory be opened for reading and fails only the read, so a directory needs a
  // case of its own beside the missing file.
  std::filesystem::create_directory(sandbox.PathOf("spool.d"));
  for (const std::string name : {"missing.spl", "spool.d"}) {
    SCOPED_TRACE(name);
    const AgentResult result = sandbox.Run({"$", sandbox.PathOf(name)});
    EXPECT_EQ(result.err, "Lentar04: Chyba: Nemohu otevřít soubor " + sandbox.PathOf(name) + "\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
  }
  // An empty directory can be erased by the C library's remove(), so its survival is worth
  // checking.
  EXPECT_TRUE(sandbox.Exists("spool.d"));
}

TEST(PrintJob, PrintsOnTheTracePrinterThatTheEnvironmentDescribes) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string trace;
  };
  // The font shrinks with the resolution from 100 x 58 at 600 dpi: 300 dpi halves it to 50 x 29.
  // At 203 dpi the height 33.8 becomes 34 but the width 19.6 becomes 19, so the two are not
  // rounded alike.
  const Case cases[] = {
      {{}, kA4Portrait + TraceText(0, 0, 'A') + "end\n"},
      {{{"LENTAR_DPI", "300"}},
       "begin portrait 2480x3508 dpi=300\n" + TraceText(0, 0, 'A', "-50,-29,400,0,0") + "end\n"},
      {{{"LENTAR_DPI", "203"}, {"LENTAR_PAGE", "1000x2000"}},
       "begin portrait 1000x2000 dpi=203\n" + TraceText(0, 0, 'A', "-34,-19,400,0,0") + "end\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    ExpectPrinted("A\r\n", c.trace, c.environment);
  }

  // ExpectPrinted looks for the trace on standard output, so a trace written to a file is checked
  // by hand.
  Sandbox sandbox;
  const AgentResult result =
      sandbox.Print("A\r\n", {{"LENTAR_PRINTER", "trace:" + sandbox.PathOf("trace.txt")}});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(sandbox.ReadFile("trace.txt"), kA4Portrait + TraceText(0, 0, 'A') + "end\n");
}

TEST(PrintJob, EndsOnPrinterErrorsWithTheGenericReport) {
  Sandbox sandbox;
  const std::string unwritable = sandbox.PathOf("missing/trace.txt");
  struct Case {
    std::map<std::string, std::string> environment;
    std::string err;
  };
  // The two write errors arise at different moments: a path in a missing directory fails on
  // opening, while /dev/full opens and fails only when written to, hence the different messages. A
  // resolution of 3 is a number above 0 and is refused all the same.
  const Case cases[] = {
      {{{"LENTAR_PRINTER", "paper:x"}}, "unknown printer \"paper:x\""},
      {{{"LENTAR_PRINTER", "trace:"}}, "unknown printer \"trace:\""},
      {{{"LENTAR_PRINTER", "trace:" + unwritable}},
       "cannot write the trace file " + unwritable + ": No such file or directory"},
      {{{"LENTAR_PRINTER", "trace:/dev/full"}}, "cannot write the trace to /dev/full"},
      {{{"LENTAR_DPI", "abc"}}, "invalid LENTAR_DPI \"abc\""},
      {{{"LENTAR_DPI", "0"}}, "invalid LENTAR_DPI \"0\""},
      {{{"LENTAR_DPI", "3"}}, "invalid LENTAR_DPI \"3\""},
      {{{"LENTAR_PAGE", "1000"}}, "invalid LENTAR_PAGE \"1000\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const AgentResult result = sandbox.Print("A\r\n", c.environment);
    EXPECT_EQ(result.err, "Application Error: " + c.err + "\n");
    // Printer errors end with 1, unlike a wrong command line or a spool file that can't be opened,
    // which end with 0.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(sandbox.Exists("job.spl"));
  }
}

}  // namespace
}  // namespace lentar::testing
