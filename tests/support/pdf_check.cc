#include "tests/support/pdf_check.h"

#include "tests/support/command_output.h"

namespace lentar::testing {

std::string QpdfProblems(const std::string& path) {
  // qpdf exits with 0 for a sound file, 3 for warnings and 2 for errors.
  std::string report =
      CommandOutput("qpdf --check " + ShellQuoted(path) + " 2>&1; echo \"exit $?\"");
  if (report.ends_with("exit 0\n") &&
      report.find("No syntax or stream encoding errors found") != std::string::npos &&
      report.find("WARNING") == std::string::npos) {
    return "";
  }
  return report;
}

}  // namespace lentar::testing
