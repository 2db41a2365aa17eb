// The box-drawing, block and shade characters of code page 852, which the printer font
// cannot print and which are drawn as lines and rectangles instead.
#pragma once

#include <array>
#include <cstdint>

namespace lentar::render {

namespace detail {
constexpr std::array<bool, 256> MakeDrawnBytes() {
  constexpr std::uint8_t kBytes[] = {176, 177, 178, 179, 180, 185, 186, 187, 188, 191,
                                     192, 193, 194, 195, 196, 197, 200, 201, 202, 203,
                                     204, 205, 206, 217, 218, 219, 220, 223, 254};
  std::array<bool, 256> drawn{};
  for (const std::uint8_t b : kBytes)
    drawn[b] = true;
  return drawn;
}
inline constexpr std::array<bool, 256> kDrawnBytes = MakeDrawnBytes();
}  // namespace detail

// True for the 29 bytes that are drawn rather than printed.
constexpr bool IsDrawnByte(std::uint8_t byte) {
  return detail::kDrawnBytes[byte];
}

}  // namespace lentar::render
