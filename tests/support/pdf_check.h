// Checks of a PDF file with qpdf.
#pragma once

#include <string>

namespace lentar::testing {

// Empty when `qpdf --check` finds the PDF at `path` sound, without a warning; else what it
// says.
std::string QpdfProblems(const std::string& path);

}  // namespace lentar::testing
