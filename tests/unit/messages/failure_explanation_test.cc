// The generic report of a printer's failure: what happened and what to do in the Czech
// catalogue's words, then the technical reason; the reason alone where no catalogue has
// the language, as in the C locale (no explanation).
#include "messages/failure_explanation.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/desktop_language.h"

namespace lentar::messages {
namespace {

using platform::PrinterFault;

// Each failure goes through both functions with two catalogues, so a case covers the explanation
// by itself, the explanation joined to its reason, and what is left of both when the catalogue has
// no translation.
TEST(FailureExplanation, ExplainsEveryFailureInCzechAndKeepsTheReason) {
  struct Case {
    PrinterFault fault;
    // What the sentence is about: a queue, a server with its port, a library or a directory,
    // depending on the fault. It stays empty for kUnexplained and kNoDefaultQueue, whose sentences
    // name nothing.
    const char* subject;
    const char* czech;  // the explanation
  };
  // The Czech texts are compared byte for byte, including the quotation marks „ and “ around queue
  // names. A reworded translation in the catalogue therefore has to be changed here too.
  const Case cases[] = {
      {PrinterFault::kUnexplained, "", "Tisk se nezdařil. Předejte prosím tuto zprávu správci."},
      {PrinterFault::kUnknownQueue, "neni",
       "Tiskárna „neni“ neexistuje. Zkontrolujte název tiskárny v nastavení (printer = …)."},
      {PrinterFault::kNoServer, "127.0.0.1:9",
       "Tiskový server 127.0.0.1:9 není dostupný. Zkontrolujte, že běží a že je tento počítač "
       "připojen k síti."},
      {PrinterFault::kSilentServer, "tisk.example:631",
       "Tiskový server tisk.example:631 neodpovídá. Zkuste tisk za chvíli znovu; pokud stále "
       "neodpovídá, obraťte se na správce."},
      {PrinterFault::kNoPrintSystemLibrary, "CUPS",
       "Tiskový systém CUPS není na tomto počítači nainstalován nebo jej nelze použít. Požádejte "
       "správce o jeho instalaci."},
      {PrinterFault::kNoDefaultQueue, "", "Žádná tiskárna není nastavena jako výchozí."},
      {PrinterFault::kNotAccepting, "kancelar-a4",
       "Tiskárna „kancelar-a4“ teď nepřijímá úlohy. Požádejte správce, aby příjem úloh znovu "
       "povolil."},
      {PrinterFault::kJobRefused, "kancelar-a4",
       "Tiskárna „kancelar-a4“ sestavu odmítla. Vytiskněte ji znovu; pokud ji odmítne znovu, "
       "obraťte se na správce."},
      {PrinterFault::kDocumentRefused, "kancelar-a4",
       "Tiskárna „kancelar-a4“ odmítla dokument sestavy. Vytiskněte ji znovu; pokud jej odmítne "
       "znovu, obraťte se na správce."},
      {PrinterFault::kJobFailed, "kancelar-a4",
       "Tiskárna „kancelar-a4“ sestavu nevytiskla: úlohu kvůli chybě ukončila. Zkontrolujte "
       "tiskárnu (papír, toner, kabel, napájení) a sestavu vytiskněte znovu."},
      {PrinterFault::kArchive, "/srv/archiv",
       "Kopii sestavy nelze uložit do archivu /srv/archiv, a proto se sestava nevytiskla. "
       "Zkontrolujte, že složka existuje a lze do ní zapisovat, nebo se obraťte na správce."},
  };
  // One reason serves all the cases because no catalogue touches it: it must come out verbatim,
  // English words and double quotes included.
  const std::string reason = "CUPS destination \"x\": the technical reason";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.czech);
    // The initializer is positional: fault, subject, reason. Subject and reason are both text, so
    // swapping them would still compile.
    const platform::PrinterFailure failure{c.fault, c.subject, reason};
    EXPECT_EQ(Explanation(failure, testing::BuiltCatalogue("cs")), c.czech);
    EXPECT_EQ(ReasonInOneLine(failure, testing::BuiltCatalogue("cs")),
              std::string(c.czech) + " (" + reason + ")");
    // An empty explanation is how a missing translation shows itself. ReasonInOneLine then returns
    // the bare reason, without the parentheses that would otherwise follow the explanation.
    EXPECT_EQ(Explanation(failure, platform::EnglishOnly()), "");
    EXPECT_EQ(ReasonInOneLine(failure, platform::EnglishOnly()), reason);
  }
}

}  // namespace
}  // namespace lentar::messages
