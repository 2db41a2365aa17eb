#include "job/application.h"

#include <exception>

#include "job/fatal.h"

namespace lentar::job {
namespace {

constexpr char kErrorCaption[] = "Application Error";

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

int RunAgent(JobEnvironment& environment, platform::Notifier& notifier, std::string title) {
  int exit_code = 0;
  PrintJob job(environment, title);
  try {
    job.RunPrintJob();
  } catch (const FatalStop& stop) {
    notifier.ShowMessage(title, stop.message());
  } catch (const std::exception& error) {
    notifier.ShowMessage(kErrorCaption, error.what());
    exit_code = 1;
  }
  try {
    job.EndOpenDocument();
  } catch (const std::exception& error) {
    // The pages drawn so far could not be kept: that is not a finished job.
    if (exit_code == 0)
      notifier.ShowMessage(kErrorCaption, error.what());
    exit_code = 1;
  }
  return exit_code;
}

}  // namespace lentar::job
