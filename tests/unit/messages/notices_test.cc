// The notices of a job's end, in Czech and in English: what a notification shows and the
// line of standard error.
#include "messages/notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/desktop_language.h"

namespace lentar::messages {
namespace {

// Joins the three parts so that one comparison checks them all, and a mismatch prints the whole
// notice. The line carries its own line feed, which is why the expected strings end in "\n" while
// summary and body do not.
std::string Shown(const Notice& notice) {
  return notice.summary + "|" + notice.body + "|" + notice.line;
}

// In English the line is the one of a job without a printer of old, for one file.
TEST(FallbackNotice, NamesTheReasonAndEveryFileOrTheirDirectoryAndNumber) {
  const platform::PrinterFailure why{platform::PrinterFault::kNoServer, "127.0.0.1:9",
                                     "the print server at 127.0.0.1:9 cannot be reached: "
                                     "Connection refused"};
  // The body opens with this text in English. The line words the same facts differently, with a
  // small "no" and the reason in parentheses, so the cases spell it out separately.
  const std::string english = "No CUPS printer: " + why.reason;
  // In Czech the reason is the explanation of kNoServer followed by the technical reason in
  // parentheses, the same one-line form that ReasonInOneLine gives; the technical part stays
  // English.
  const std::string czech =
      "Žádná tiskárna CUPS: Tiskový server 127.0.0.1:9 není dostupný. Zkontrolujte, že běží a "
      "že je tento počítač připojen k síti. (" +
      why.reason + ")";
  // The line needs the Czech reason without its heading. Both the size and the substr offset count
  // bytes, so the accented letters of the heading, two bytes each in UTF-8, do not shift the cut.
  const std::string czech_reason = czech.substr(std::string("Žádná tiskárna CUPS: ").size());
  struct Case {
    std::vector<std::string> files;
    std::string in_english;
    std::string in_czech;
  };
  // Four files are enough for the body to give their number and directory in place of their paths,
  // while the line still lists all four. Two files are still listed one below the other in the
  // body.
  const std::vector<std::string> four{"/h/PDF/a.pdf", "/h/PDF/a-2.pdf", "/h/PDF/a-3.pdf",
                                      "/h/PDF/a-4.pdf"};
  // Besides the list of files, the cases check the singular and plural of "PDF file" in summary
  // and line. The number four also needs the Czech form "soubory".
  const Case cases[] = {
      {{"/h/PDF/a.pdf"},
       "Printed to a PDF file|" + english + "\n/h/PDF/a.pdf|lentar: no CUPS printer (" +
           why.reason + "); printed to the PDF file /h/PDF/a.pdf\n",
       "Vytištěno do souboru PDF|" + czech + "\n/h/PDF/a.pdf|lentar: žádná tiskárna CUPS (" +
           czech_reason + "); vytištěno do souboru PDF /h/PDF/a.pdf\n"},
      {{"/h/PDF/a.pdf", "/h/PDF/a-2.pdf"},
       "Printed to PDF files|" + english + "\n/h/PDF/a.pdf\n/h/PDF/a-2.pdf|lentar: no CUPS " +
           "printer (" + why.reason + "); printed to the PDF files /h/PDF/a.pdf, /h/PDF/a-2.pdf\n",
       "Vytištěno do souborů PDF|" + czech + "\n/h/PDF/a.pdf\n/h/PDF/a-2.pdf|lentar: žádná " +
           "tiskárna CUPS (" + czech_reason +
           "); vytištěno do souborů PDF /h/PDF/a.pdf, /h/PDF/a-2.pdf\n"},
      {four,
       "Printed to PDF files|" + english + "\n4 files in /h/PDF|lentar: no CUPS printer (" +
           why.reason + "); printed to the PDF files /h/PDF/a.pdf, /h/PDF/a-2.pdf, " +
           "/h/PDF/a-3.pdf, /h/PDF/a-4.pdf\n",
       "Vytištěno do souborů PDF|" + czech + "\n4 soubory ve složce /h/PDF|lentar: žádná " +
           "tiskárna CUPS (" + czech_reason + "); vytištěno do souborů PDF /h/PDF/a.pdf, " +
           "/h/PDF/a-2.pdf, /h/PDF/a-3.pdf, /h/PDF/a-4.pdf\n"},
  };
  for (const Case& c : cases) {
    // The number of files, 1, 2 or 4, differs from case to case, so it is enough to tell which one
    // failed.
    SCOPED_TRACE(c.files.size());
    EXPECT_EQ(Shown(FallbackNotice(why, c.files, platform::EnglishOnly())), c.in_english);
    EXPECT_EQ(Shown(FallbackNotice(why, c.files, testing::BuiltCatalogue("cs"))), c.in_czech);
  }
}

// Summary and body are checked once more inside the line, which is "lentar: ", the summary, a
// colon, the body and a line feed.
TEST(StoppedQueueNotice, SaysWhyTheQueueIsStoppedAndThatTheReportPrintsOnceItIsStarted) {
  struct Case {
    std::string message;
    std::vector<std::string> reasons;
    const char* in_english;
    const char* in_czech;
  };
  // The queue's own message is shown as it came, so "Došel papír" stays Czech in the English
  // notice. In the second case media-empty-error becomes "out of paper", door-open-warning "a door
  // is open", marker-waste-full stays a keyword and "none" adds nothing; semicolons join the
  // three. With neither message nor reasons, the colon after "stopped" goes as well.
  const Case cases[] = {
      // "paused" is what "stopped" says, which the notice says once.
      {"Došel papír",
       {"paused"},
       "The printer is stopped: Došel papír. The report prints when the printer is started "
       "again.",
       "Tiskárna je zastavena: Došel papír. Sestava se vytiskne, až bude tiskárna znovu "
       "spuštěna."},
      // The severity a printer adds changes nothing; a reason of no words keeps its keyword.
      {"",
       {"media-empty-error", "door-open-warning", "marker-waste-full", "none"},
       "The printer is stopped: out of paper; a door is open; marker-waste-full. The report "
       "prints when the printer is started again.",
       "Tiskárna je zastavena: došel papír; jsou otevřená dvířka; marker-waste-full. Sestava se "
       "vytiskne, až bude tiskárna znovu spuštěna."},
      {"",
       {},
       "The printer is stopped. The report prints when the printer is started again.",
       "Tiskárna je zastavena. Sestava se vytiskne, až bude tiskárna znovu spuštěna."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_english);
    // A new outcome for each case keeps the message and reasons of one case out of the next.
    platform::JobOutcome outcome;
    outcome.state = platform::JobOutcome::State::kWaitingInStoppedQueue;
    outcome.queue = "kancelar-a4";
    outcome.queue_message = c.message;
    outcome.queue_reasons = c.reasons;
    EXPECT_EQ(Shown(StoppedQueueNotice("TISK", outcome, platform::EnglishOnly())),
              std::string("The report TISK waits in the queue of the printer kancelar-a4|") +
                  c.in_english +
                  "|lentar: The report TISK waits in the queue of the printer kancelar-a4: " +
                  c.in_english + "\n");
    EXPECT_EQ(Shown(StoppedQueueNotice("TISK", outcome, testing::BuiltCatalogue("cs"))),
              std::string("Sestava TISK čeká ve frontě tiskárny kancelar-a4|") + c.in_czech +
                  "|lentar: Sestava TISK čeká ve frontě tiskárny kancelar-a4: " + c.in_czech +
                  "\n");
  }
}

// Czech takes one form for 1, another for 2 to 4, a third for the rest.
TEST(SentNotice, NamesTheReportThePrinterAndThePagesAndCopiesInTheirForms) {
  struct Case {
    int pages;
    int copies;
    const char* in_english;
    const char* in_czech;
  };
  // The Czech word for a page shows all three forms: 1 strana, 3 strany, 5 stran. "Kopie" is the
  // same for 1 and for 2 to 4, so only 12 kopií shows a change there. 22 pages take "stran" like
  // 5: the form follows the whole number, not its last digit.
  const Case cases[] = {
      {3, 2, "3 pages, 2 copies", "3 strany, 2 kopie"},
      {1, 1, "1 page, 1 copy", "1 strana, 1 kopie"},
      {5, 4, "5 pages, 4 copies", "5 stran, 4 kopie"},
      {22, 12, "22 pages, 12 copies", "22 stran, 12 kopií"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_english);
    // Pages and copies are neighbouring integers in the call, so cases with different values, such
    // as 3 and 2, would reveal the two being swapped.
    EXPECT_EQ(Shown(SentNotice("TISK", "kancelar-a4", c.pages, c.copies, platform::EnglishOnly())),
              std::string("The report TISK was sent to the printer kancelar-a4|") + c.in_english +
                  "|lentar: The report TISK was sent to the printer kancelar-a4: " + c.in_english +
                  "\n");
    EXPECT_EQ(
        Shown(SentNotice("TISK", "kancelar-a4", c.pages, c.copies, testing::BuiltCatalogue("cs"))),
        std::string("Sestava TISK odeslána na tiskárnu kancelar-a4|") + c.in_czech +
            "|lentar: Sestava TISK odeslána na tiskárnu kancelar-a4: " + c.in_czech + "\n");
  }
}

}  // namespace
}  // namespace lentar::messages
