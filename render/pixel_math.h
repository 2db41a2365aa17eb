// The arithmetic of the page metrics: real expressions in extended precision, rounded to a
// pixel count with halves going to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace lentar::render {

using Real = long double;

// The nearest integer to `value`, an exact half going to the even neighbour. A value beyond
// the 32-bit range (a nonsensical page offset) stops at the range's end.
inline std::int32_t RoundPixels(Real value) {
  constexpr Real kMin = std::numeric_limits<std::int32_t>::min();
  constexpr Real kMax = std::numeric_limits<std::int32_t>::max();
  const Real rounded = std::nearbyint(value);  // the default rounding mode is to nearest even
  if (!(rounded >= kMin))
    return std::numeric_limits<std::int32_t>::min();
  if (rounded > kMax)
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

// `a` + `b`, stopping at the ends of the 32-bit range instead of overflowing.
inline std::int32_t AddPixels(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace lentar::render
