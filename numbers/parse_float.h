// The host's lenient text-to-number conversion for the settings file.
#pragma once

#include <string_view>

namespace lentar::numbers {

// Skips leading blanks (byte 32 only), takes one optional sign, then a decimal number with
// the full stop as the only separator and an optional exponent. When the number runs to the
// end of the text the result is its value with its sign. Otherwise reading stops at the
// first character that does not continue the number, and the result is all digits read so
// far written one after another as a whole number, without point, exponent or sign.
// Never fails: a number too large for a double gives an infinity, one too small 0.
double ParseFloat(std::string_view text);

// `value` rounded to single precision; values beyond its range become infinities.
float ToSingle(double value);

}  // namespace lentar::numbers
