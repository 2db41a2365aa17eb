/*
 * Turns a printer failure into a sentence for the user: the fault selects a text, the catalogue
 * translates it, and the failure's subject is filled in afterwards. Where the catalogue gives no
 * translation, Explanation returns an empty string and ReasonInOneLine falls back on the bare
 * reason.
 */
#include "messages/failure_explanation.h"

#include <optional>

#include "messages/placeholders.h"

namespace lentar::messages {
namespace {

// The explanation of `fault` with "{subject}" in it, as the catalogue has it.
std::optional<std::string> Template(platform::PrinterFault fault,
                                    const platform::Catalogue& catalogue) {
  using platform::PrinterFault;
  // The English sentence is itself what the catalogue is asked for, so changing its wording
  // changes the lookup. The mark {subject} has to stay as it is, because Explanation fills it by
  // that name. With no default case, a compiler that checks enum switches can point out a fault
  // added without a text; a value not listed ends in nullopt.
  switch (fault) {
    case PrinterFault::kUnexplained:
      return catalogue.Translation(
          "Printing failed. Please pass this message on to your administrator.");
    case PrinterFault::kUnknownQueue:
      return catalogue.Translation(
          "The printer \"{subject}\" does not exist. Check the printer's name in the settings "
          "(printer = ...).");
    case PrinterFault::kNoServer:
      return catalogue.Translation(
          "The print server {subject} cannot be reached. Check that it is running and that "
          "this computer is connected to the network.");
    case PrinterFault::kSilentServer:
      return catalogue.Translation(
          "The print server {subject} does not answer. Try printing again in a while; if it "
          "still does not answer, tell your administrator.");
    case PrinterFault::kNoPrintSystemLibrary:
      return catalogue.Translation(
          "The printing system ({subject}) is not installed on this computer, or cannot be used. "
          "Ask your administrator to install it.");
    // The English texts of this fault and of kUnexplained have no {subject}, so a subject that
    // comes with them is not shown.
    case PrinterFault::kNoDefaultQueue:
      return catalogue.Translation("No printer is set as the default printer.");
    case PrinterFault::kNotAccepting:
      return catalogue.Translation(
          "The printer \"{subject}\" does not accept jobs now. Ask your administrator to let "
          "it accept them again.");
    case PrinterFault::kJobRefused:
      return catalogue.Translation(
          "The printer \"{subject}\" refused the report. Print it again; if it is refused "
          "again, tell your administrator.");
    case PrinterFault::kDocumentRefused:
      return catalogue.Translation(
          "The printer \"{subject}\" refused the report's document. Print it again; if it is "
          "refused again, tell your administrator.");
    case PrinterFault::kJobFailed:
      return catalogue.Translation(
          "The printer \"{subject}\" did not print the report: it ended the job on an error. "
          "Check the printer (paper, toner, cable, power) and print the report again.");
    case PrinterFault::kArchive:
      return catalogue.Translation(
          "The copy of the report cannot be kept in the archive {subject}, so the report was "
          "not printed. Check that the directory exists and can be written to, or tell your "
          "administrator.");
  }
  return std::nullopt;
}

}  // namespace

std::string Explanation(const platform::PrinterFailure& failure,
                        const platform::Catalogue& catalogue) {
  const auto text = Template(failure.fault, catalogue);
  // Filling comes after translating, so one catalogue text serves for different subjects, and a
  // translation can place the name where its grammar needs it.
  return text ? Filled(*text, {{"subject", failure.subject}}) : std::string();
}

std::string ReasonInOneLine(const platform::PrinterFailure& failure,
                            const platform::Catalogue& catalogue) {
  const std::string explanation = Explanation(failure, catalogue);
  // The explanation "No printer is set as the default printer." with the reason "none" gives "No
  // printer is set as the default printer. (none)".
  return explanation.empty() ? failure.reason : explanation + " (" + failure.reason + ")";
}

}  // namespace lentar::messages
