// What a printer failure means to a clerk, and what to do about it, in the user's language.
#pragma once

#include <string>

#include "platform/catalogue.h"
#include "platform/printer.h"

namespace lentar::messages {

// What `failure` means and what to do, from `catalogue`; empty where the catalogue has no
// explanation of it (in English the reason, which is English, says what happened).
std::string Explanation(const platform::PrinterFailure& failure,
                        const platform::Catalogue& catalogue);

// `failure` in one line: its explanation followed by the reason in parentheses; the reason
// alone without an explanation.
std::string ReasonInOneLine(const platform::PrinterFailure& failure,
                            const platform::Catalogue& catalogue);

}  // namespace lentar::messages
