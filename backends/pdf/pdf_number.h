// Numbers as a PDF file writes them: locale-independent, without an exponent or needless
// digits.
#pragma once

#include <cstdint>
#include <string>

namespace lentar::backends::pdf {

// The decimals of a position on a page, in pixels: a hundredth of a pixel.
inline constexpr int kPositionDecimals = 2;

void AppendInteger(std::string& out, std::int64_t value);
// `value` rounded to `decimals` places (at most 6), trailing zeros dropped. Throws
// PrinterError for a value that no page can hold: not finite, or beyond 1e12.
void AppendNumber(std::string& out, double value, int decimals);
// `value` rounded as AppendNumber writes it.
double RoundedNumber(double value, int decimals);

}  // namespace lentar::backends::pdf
