// The papers that the agent's printers are asked for, by the names that the printer
// selection (PrinterSelection::paper), LENTAR_PAPER, the configuration and the print queues
// use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lentar::paper {

// "a4" and "letter" for those two; any other paper as its self-describing PWG media name:
// `name`, a PWG name without the size ("iso_a5", "na_legal"), followed by the size in the
// unit of its class, inches for the North American and other imperial ones
// ("iso_a5_148x210mm", "na_legal_8.5x14in"). A name that already ends in its size is kept.
std::string PaperName(std::string_view name, double width_mm, double height_mm);

// The PWG media name of a paper: "iso_a4_210x297mm" for "a4" and every other paper by its
// common name (those that SizeOfPaper takes, in any case), any other name as it is.
std::string PwgMediaName(std::string_view paper);

struct PaperSize {
  double width_points = 0;  // portrait
  double height_points = 0;
};

inline constexpr PaperSize kA4{595.2756, 841.8898};

// The margins of a paper whose printer names none. The printable area of a typical office
// printer begins a quarter of an inch inside each edge of the sheet, and so does that of the
// PDF and PNG printers and of a print queue that names no margins by default: a PDF that is
// printed later, or a job on a queue that passes it on as it is, loses no text at the edges.
inline constexpr double kDefaultMarginPoints = 18;

// The size of a paper: one of the papers by their common names, the ISO A and B series
// ("a4", "B5") and "letter", "legal" and "executive", in any case; or the size that a
// self-describing PWG media name ends in ("iso_a5_148x210mm", "na_legal_8.5x14in"; sides
// of up to 200 inches, 5080 mm, the longest that PDF readers take). nullopt for any other
// text.
std::optional<PaperSize> SizeOfPaper(std::string_view paper);

// The message about `paper`, a name that SizeOfPaper does not take: that it is unknown, and
// what is taken instead.
std::string UnknownPaper(std::string_view paper);

}  // namespace lentar::paper
