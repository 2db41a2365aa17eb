// The name of a paper as the printer selection hands it on (PrinterSelection::paper).
#pragma once

#include <string>
#include <string_view>

namespace lentar::platform {

// "a4" and "letter" for those two; any other paper as its self-describing PWG media name:
// `name`, a PWG name without the size ("iso_a5", "na_legal"), followed by the size in the
// unit of its class, inches for the North American and other imperial ones
// ("iso_a5_148x210mm", "na_legal_8.5x14in"). A name that already ends in its size is kept.
std::string PaperName(std::string_view name, double width_mm, double height_mm);

}  // namespace lentar::platform
