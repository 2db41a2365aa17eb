#include "job/application.h"

#include <exception>

#include "job/fatal.h"
#include "messages/failure_explanation.h"

namespace lentar::job {
namespace {

constexpr char kErrorCaption[] = "Application Error";

// The generic report of `error`, explained in the user's language where the catalogue can:
// a printer's failure by what happened, any other error as a failure to print.
void ReportError(const std::exception& error, platform::Notifier& notifier,
                 const platform::Catalogue& catalogue) {
  const auto* printer_error = dynamic_cast<const platform::PrinterError*>(&error);
  const platform::PrinterFailure failure =
      printer_error != nullptr
          ? printer_error->failure()
          : platform::PrinterFailure{platform::PrinterFault::kUnexplained, "", error.what()};
  notifier.ShowError(kErrorCaption, messages::Explanation(failure, catalogue), failure.reason);
}

}  // namespace

std::string DefaultTitle(std::string_view executable_path) {
  std::string_view name = executable_path.substr(executable_path.find_last_of("/\\") + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z')
      title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

int RunAgent(JobEnvironment& environment, platform::Notifier& notifier,
             const platform::Catalogue& catalogue, std::string title) {
  int exit_code = 0;
  PrintJob job(environment, title);
  try {
    job.RunPrintJob();
    return exit_code;
  } catch (const FatalStop& stop) {
    notifier.ShowMessage(title, stop.message());
  } catch (const std::exception& error) {
    ReportError(error, notifier, catalogue);
    exit_code = 1;
  }
  try {
    job.AbandonOpenDocument();
  } catch (const std::exception&) {
    // The printer's job ends as a failed one: the clerk has been told why, and the spool file
    // is kept for the job to be printed again.
  }
  return exit_code;
}

}  // namespace lentar::job
